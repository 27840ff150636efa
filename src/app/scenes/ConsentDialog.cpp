#include "app/scenes/ConsentDialog.h"

#include <string>

#include "app/scenes/DialogView.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/ui/MessageBoxGDRP.h"

namespace app {

namespace {

constexpr int kTextLines = 5;
// The two links one above the other, each the window's width: side by side, a half is too
// narrow for "Политика конфиденциальности" at a size that still reads.
constexpr float kLinkHeight = 80.0f;
constexpr int kLinks = 2;
constexpr int kLinkFont = DialogLayout::kTextFont;
// With a zero sizeDelta the rectangle is exactly the part of its parent between the two anchors,
// given as fractions from the bottom left.
engine::RectTransform& Span(engine::GameObject& o, engine::Vector2 min, engine::Vector2 max) {
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchorMin = min;
  rect.anchorMax = max;
  rect.sizeDelta = {0.0f, 0.0f};
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

engine::Text& Label(engine::GameObject& o, std::string text, int fontSize, engine::Color color) {
  auto& label = o.AddComponent<engine::Text>();
  label.fontSize = fontSize;
  label.color = color;
  label.role = engine::TextRole::Label;
  label.SetText(std::move(text));
  return label;
}

// A part of the text that opens a page: it catches presses so that the click on the text knows
// which part was under the pointer.
void Link(engine::GameObject& row, const char* name, engine::Vector2 min, engine::Vector2 max,
          std::string text) {
  engine::GameObject& link = row.CreateChild(name);
  Span(link, min, max);
  auto& hitArea = link.AddComponent<engine::Image>();
  hitArea.color = {1.0f, 1.0f, 1.0f, 0.0f};
  hitArea.raycastTarget = true;
  engine::GameObject& words = link.CreateChild(std::string(name) + "Label");
  Span(words, {0.0f, 0.0f}, {1.0f, 1.0f});
  // Links read as links: the highlight colour of the dialogs, underlined, on one line each.
  engine::Text& label = Label(words, std::move(text), kLinkFont, engine::Color::Hex(0x8FD3FF));
  label.singleLine = true;
  label.underline = true;
}

}  // namespace

game::MessageBoxGDRP& BuildConsentDialog(engine::Scene& scene, const game::GameConfig* config) {
  DialogView d(scene, "MessageBoxGDRP");
  auto& dialog = d.root().AddComponent<game::MessageBoxGDRP>();
  game::MessageBoxGDRP* self = &dialog;
  if (config != nullptr) {
    dialog.pp_url = config->privacyPolicyURL;
    dialog.term_url = config->termsOfServiceURL;
  }
  const engine::Localization& texts = scene.app().localization();
  d.Title("gdrp_title");

  const float textHeight = static_cast<float>(kTextLines) * DialogLayout::kTextFont * 1.3f;
  const float linksHeight = kLinks * kLinkHeight;
  engine::GameObject& area = d.Area("ConsentText", textHeight + linksHeight);
  // The whole text takes clicks; the links inside tell themselves apart by name.
  auto& catcher = area.AddComponent<engine::Image>();
  catcher.color = {1.0f, 1.0f, 1.0f, 0.0f};
  catcher.raycastTarget = true;
  area.AddComponent<game::ConsentTextClick>().dialog = self;
  const float split = linksHeight / (textHeight + linksHeight);
  engine::GameObject& message = area.CreateChild("Message");
  Span(message, {0.0f, split}, {1.0f, 1.0f});
  Label(message, texts.Get("gdrp_text"), DialogLayout::kTextFont, DialogView::SoftInkColor());
  engine::GameObject& links = area.CreateChild("Links");
  Span(links, {0.0f, 0.0f}, {1.0f, split});
  Link(links, game::MessageBoxGDRP::kTermsOfService, {0.0f, 0.5f}, {1.0f, 1.0f},
       texts.Get("gdrp_terms"));
  Link(links, game::MessageBoxGDRP::kPrivacyPolicy, {0.0f, 0.0f}, {1.0f, 0.5f},
       texts.Get("gdrp_privacy"));

  d.Button("Close", "gdrp_accept", [self] { self->Close(); });
  d.Finish();
  return dialog;
}

}  // namespace app
