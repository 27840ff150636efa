/*
 * Shows a reward travelling from the dialog that paid it to the matching balance in the header.
 * BuildRewardFlight makes a canvas with one hidden flyer per currency and records the dialogs to
 * watch and the icons to land on. On each late update the component compares the balances and the
 * dialogs' open states with those of the previous one; when a dialog has closed, each balance that
 * rose goes to Launch, which tweens the flyer across. Nothing here changes a balance, so a flight
 * that is skipped costs the player nothing.
 */
#include "app/scenes/RewardFlight.h"

#include <algorithm>
#include <string>

#include "app/scenes/HudView.h"
#include "app/scenes/UiBuilder.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DoubleExtension.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ResourceManager.h"
#include "game/scene/GameWorld.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageBoxLevelUp.h"
#include "game/ui/MessageBoxOfflineEarnings.h"
#include "game/ui/MessageBoxTimeWarp.h"

namespace app {

namespace {

using engine::Vector2;

// The smallest rise that is a reward and not rounding.
constexpr double kMinimumRise = 1e-9;
// The icon a flight lands on swells by this much.
constexpr float kLandingPunch = 0.35f;
constexpr float kLandingTime = 0.35f;

const engine::Color kInk = engine::Color::Hex(0xF6F3EA);

Vector2 Centre(const engine::Rect& r) {
  return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
}

// A point on the screen (pixels) as an anchored position from the middle of a root canvas.
Vector2 OnCanvas(const engine::Canvas& canvas, Vector2 pixels) {
  const float scale = canvas.scaleFactor();
  const Vector2 size = canvas.rootSize();
  // Written as a negated comparison so that a NaN scale is caught along with zero and negative
  // ones. The division below needs a positive scale.
  if (!(scale > 0.0f)) {
    return {};
  }
  // On a 1080 x 1920 canvas at scale 0.5, the pixel (540, 480) becomes (1080 - 540, 960 - 960) =
  // (540, 0), the middle of the right edge.
  return {pixels.x / scale - 0.5f * size.x, pixels.y / scale - 0.5f * size.y};
}

// Registers each dialog of one type as a source. The function passed in picks that dialog's amount
// labels in Currency order, with null for a currency it does not show. A dialog whose object has
// no MessageBox is left out, as its open state could not be read.
template <class Dialog>
void AddSource(
    engine::Scene& scene, RewardFlight& flight,
    std::array<const engine::Text*, RewardFlight::kCurrencies> (*amounts)(const Dialog&)) {
  // Closed dialogs may be inactive while the scene is built, so they are included.
  for (const Dialog* dialog : scene.FindObjectsOfType<Dialog>(/*includeInactive=*/true)) {
    if (const auto* box = dialog->gameObject().template GetComponent<game::MessageBox>()) {
      flight.sources.push_back({box, amounts(*dialog)});
    }
  }
}

}  // namespace

// Balance uses both managers without a null test, so injection has to come before the first
// LateUpdate.
void RewardFlight::Inject(engine::Container& c) {
  resourceManager = &c.Get<game::ResourceManager>();
  coinsManager = &c.Get<game::CoinsManager>();
}

double RewardFlight::Balance(Currency currency) const {
  switch (currency) {
    case kInanimate:
      return resourceManager->GetResourceValue(game::ElementType::Inanimate);
    case kLife:
      return resourceManager->GetResourceValue(game::ElementType::Life);
    // Stands for coins, the one currency without a case of its own.
    default:
      return coinsManager->Coins();
  }
}

bool RewardFlight::flying(Currency currency) const {
  const engine::GameObject* flyer = flyers[static_cast<size_t>(currency)];
  return flyer != nullptr && flyer->activeSelf();
}

void RewardFlight::LateUpdate() {
  // Keeps one flag per source. A source added later begins as closed.
  wasOpen_.resize(sources.size(), false);
  std::array<double, kCurrencies> now{};
  for (int i = 0; i < kCurrencies; ++i) {
    now[static_cast<size_t>(i)] = Balance(static_cast<Currency>(i));
  }
  // The first pass only records balances and open states. Without it, the starting balances would
  // be compared with empty values and could pass for rewards.
  if (started_) {
    for (size_t s = 0; s < sources.size(); ++s) {
      const Source& source = sources[s];
      const bool open = source.dialog != nullptr && source.dialog->isOpen();
      // Settled this frame: what rose in it is what the dialog paid.
      if (wasOpen_[s] && !open) {
        // The rise is measured over one frame, so a payment counts if it arrives between the
        // previous late update and the one that sees the dialog closed. With 120 before and 170
        // now, 50 flies; a balance that fell or stayed level launches nothing.
        for (int i = 0; i < kCurrencies; ++i) {
          const auto c = static_cast<size_t>(i);
          const double rise = now[c] - last_[c];
          if (rise > kMinimumRise && source.amounts[c] != nullptr) {
            Launch(static_cast<Currency>(i), *source.amounts[c], rise);
          }
        }
      }
      wasOpen_[s] = open;
    }
  } else {
    for (size_t s = 0; s < sources.size(); ++s) {
      wasOpen_[s] = sources[s].dialog != nullptr && sources[s].dialog->isOpen();
    }
  }
  // Updated on every pass, also while a dialog is open, so that income earned during that time is
  // not counted as part of the reward.
  last_ = now;
  started_ = true;
}

void RewardFlight::Launch(Currency currency, const engine::Text& from, double amount) {
  const auto c = static_cast<size_t>(currency);
  engine::GameObject* flyer = flyers[c];
  engine::RectTransform* target = targets[c];
  const engine::Canvas* canvas = engine::Canvas::Of(gameObject());
  const auto* fromRect = from.gameObject().GetComponent<engine::RectTransform>();
  // Any missing piece cancels the flight before the flyer is touched. A target hidden in the
  // hierarchy cancels it too, since there would be no visible icon to land on.
  if (flyer == nullptr || target == nullptr || canvas == nullptr || fromRect == nullptr ||
      !target->gameObject().activeInHierarchy()) {
    return;
  }
  auto* rect = flyer->GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    return;
  }
  if (engine::Text* label = flyerLabels[c]) {
    label->SetText("+" + game::DoubleExtension::ToShortenedString(amount));
  }
  // Both ends are worked out once, at launch, so the path stays fixed even if the header moves
  // during the flight.
  const Vector2 start = OnCanvas(*canvas, Centre(fromRect->WorldRect()));
  const Vector2 end = OnCanvas(*canvas, Centre(target->WorldRect()));
  engine::TweenManager& tweens = app().tweens();
  // There is one flyer per currency, so a new launch takes over one still in the air. The older
  // tween has to be stopped first, or both would write the position; it is found by the target set
  // on it below.
  tweens.KillTweensOf(rect);
  flyer->SetActive(true);
  rect->SetAnchoredPosition(start);
  // Undoes the shrinking left over from the previous flight.
  flyer->transform().localScale = {1.0f, 1.0f, 1.0f};
  engine::Transform* landing = &target->transform();
  // Runs t from 0 to 1 and derives both position and size from it, so the two stay in step.
  // Halfway, at t = 0.5, the flyer is midway between the points at scale 1 - 0.4 * 0.5 = 0.8; it
  // lands at 0.6. The setter holds bare pointers to the flyer, which is why the tween is linked to
  // that object.
  tweens
      .To([] { return 0.0f; },
          [rect, flyer, start, end](float t) {
            rect->SetAnchoredPosition(
                {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            const float s = 1.0f - 0.4f * t;
            flyer->transform().localScale = {s, s, 1.0f};
          },
          1.0f, kFlightTime)
      .SetEase(engine::Ease::InOutSine)
      .SetTarget(rect)
      .SetLink(*flyer)
      .OnComplete([flyer, landing, &tweens] {
        flyer->SetActive(false);
        // Finishes a punch still running on the icon before starting the next. Otherwise the new
        // one would take a half-swollen scale as its resting size, and the icon could stay
        // enlarged.
        tweens.KillTweensOf(landing, /*complete=*/true);
        tweens.PunchScale(*landing, {kLandingPunch, kLandingPunch, 0.0f}, kLandingTime, 6, 0.4f)
            .SetLink(landing->gameObject());
      });
}

// Needs the HUD and the three kinds of dialog to be built already, because sources and targets are
// looked up once, here. What is not found is left out without an error.
void BuildRewardFlight(engine::Scene& scene, const HudView& hud) {
  engine::GameObject& root = scene.CreateObject("RewardFlight");
  root.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = ui::MakeRootCanvas(root, RewardFlight::kSortOrder);
  canvas.scaler.referenceResolution = {1080.0f, 1920.0f};
  canvas.scaler.matchShorterSide = true;
  auto& flight = root.AddComponent<RewardFlight>();

  AddSource<game::MessageBoxLevelUp>(scene, flight, [](const game::MessageBoxLevelUp& d) {
    return std::array<const engine::Text*, RewardFlight::kCurrencies>{
        d.inanimateCrystalsAmount, d.lifeCrystalsAmount, d.coinsAmount};
  });
  // This dialog supplies no coin label, so a rise in coins as it closes starts no flight.
  AddSource<game::MessageBoxOfflineEarnings>(
      scene, flight, [](const game::MessageBoxOfflineEarnings& d) {
        return std::array<const engine::Text*, RewardFlight::kCurrencies>{
            d.inanimateCrystalsAmount, d.lifeCrystalsAmount, nullptr};
      });
  AddSource<game::MessageBoxTimeWarp>(scene, flight, [](const game::MessageBoxTimeWarp& d) {
    return std::array<const engine::Text*, RewardFlight::kCurrencies>{d.inanimateCrystalsLabel,
                                                                      d.lifeCrystalsLabel, nullptr};
  });

  // This list and the next are indexed by Currency and must keep its order.
  const char* const iconNames[RewardFlight::kCurrencies] = {"CrystalBlueIcon", "CrystalVioletIcon",
                                                            "CoinIcon"};
  const char* const sprites[RewardFlight::kCurrencies] = {game::GameWorld::kInanimateIcon,
                                                          game::GameWorld::kLifeIcon, "icon_coin"};
  auto* library = scene.container().Resolve<engine::SpriteLibrary>();
  for (int i = 0; i < RewardFlight::kCurrencies; ++i) {
    const auto c = static_cast<size_t>(i);
    if (hud.headerContent != nullptr) {
      const char* holder = i == RewardFlight::kCoins       ? "CoinsIndicator/"
                           : i == RewardFlight::kInanimate ? "ResourceLabelInanimate/"
                                                           : "ResourceLabelLife/";
      // The path relies on the names of the HUD's objects. If one is renamed, the target stays
      // null and Launch skips that currency.
      if (engine::GameObject* icon =
              hud.headerContent->FindChild(std::string(holder) + iconNames[i])) {
        flight.targets[c] = icon->GetComponent<engine::RectTransform>();
      }
    }
    engine::GameObject& flyer = root.CreateChild(std::string("Flyer") + iconNames[i]);
    ui::Place(flyer, {0.5f, 0.5f}, {RewardFlight::kIconSize, RewardFlight::kIconSize});
    auto& image = flyer.AddComponent<engine::Image>();
    image.sprite = library != nullptr ? library->Get(sprites[i]) : nullptr;
    image.raycastTarget = false;
    engine::GameObject& amount = flyer.CreateChild("Amount");
    // The label's left edge is pinned 8 units to the right of the icon, so longer amounts extend
    // away from it.
    ui::Anchor(amount, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {8.0f, 0.0f}, {320.0f, 80.0f});
    // Decoration: the dump reports balances, not a number on its way to one.
    engine::Text& label =
        ui::Label(amount, "", RewardFlight::kFontSize, engine::TextAlignment::MiddleLeft, kInk);
    label.role = engine::TextRole::Plain;
    flight.flyers[c] = &flyer;
    flight.flyerLabels[c] = &label;
    // Hidden until Launch turns it on; flying() reads this same active flag.
    flyer.SetActive(false);
  }
}

}  // namespace app
