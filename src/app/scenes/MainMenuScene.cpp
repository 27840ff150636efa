/*
 * Puts together the main menu's objects in code: the data components its bindings need, a canvas
 * with background, title, buttons, progress bar and version label, and the MainMenu component that
 * acts on the buttons. The canvas parts come first, because MainMenu is handed the bar and its
 * fill, and the click listeners are attached once it exists. The installer runs last, when the
 * components are in the scene. Pictures are optional throughout: without art the images have no
 * sprite and the title is written as text.
 */
#include "app/scenes/MainMenuScene.h"

#include "app/scenes/MenuButton.h"
#include "app/scenes/UiBuilder.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MainMenu.h"
#include "game/core/MainMenuInstaller.h"
#include "game/economy/ResourceManager.h"
#include "game/field/ElementDataManager.h"
#include "game/services/Version.h"
#include "platform/art/GameArt.h"

namespace app {

namespace {

constexpr const char* kInanimateIcon = "icon_crystal_blue";
constexpr const char* kLifeIcon = "icon_crystal_violet";

// Gives null when there is no art. The error text of a failed load is dropped, so callers judge by
// the pointer alone.
std::shared_ptr<const engine::Sprite> Picture(platform::GameArt* art, const char* name) {
  std::string unused;
  return art ? art->Sprite(name, unused) : nullptr;
}

// The edition's name, for a menu drawn without pictures.
std::string Title(game::SKINS skin) {
  // Capitalises by ASCII arithmetic, which holds for a first letter from a to z: 'l' is 108, and
  // 108 - 97 + 65 = 76, which is 'L'. An empty name is left as it is.
  std::string name(game::SkinFileName(skin));
  if (!name.empty()) {
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  }
  return name;
}

// The drawn title, at the picture's own proportions (900 x 360).
constexpr engine::Vector2 kTitleSize{1000.0f, 400.0f};

// Makes the picture, the Button and the MenuButton on one object, with the label as a child
// stretched over it. The MenuButton gets pointers to its two siblings because it reads the
// button's state and changes the image. The y value is a fraction of the parent's height.
engine::Button& MakeMenuButton(engine::GameObject& parent, const char* name,
                               const std::string& caption, float y,
                               const MainMenuSceneOptions& options) {
  engine::GameObject& object = parent.CreateChild(name);
  ui::Place(object, {0.5f, y}, {600.0f, 170.0f});
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = Picture(options.art, "button");
  auto& button = object.AddComponent<engine::Button>();
  auto& look = object.AddComponent<MenuButton>();
  look.button = &button;
  look.image = &image;
  look.normal = image.sprite;
  look.pressed = Picture(options.art, "button_pressed");
  engine::Text& label = ui::MakeText(object, "Label", caption, 72);
  ui::Stretch(label.gameObject());
  // White on the edition's button, as every button of the game reads.
  label.color = engine::Color::White();
  return button;
}

}  // namespace

bool BuildMainMenuScene(engine::Scene& scene, const MainMenuSceneOptions& options,
                        std::string& error) {
  engine::App& app = scene.app();
  (void)error;

  // The catalogue and balances the menu's composition binds; the menu shows neither.
  scene.CreateObject("ElementDataManager").AddComponent<game::ElementDataManager>();
  auto& resources = scene.CreateObject("ResourceManager").AddComponent<game::ResourceManager>();
  resources.resources.push_back(
      std::make_unique<game::Resource>(game::ElementType::Inanimate, kInanimateIcon));
  resources.resources.push_back(
      std::make_unique<game::Resource>(game::ElementType::Life, kLifeIcon));

  engine::GameObject& canvasObject = scene.CreateObject("Canvas");
  ui::MakeRootCanvas(canvasObject, 0);

  engine::GameObject& background = canvasObject.CreateChild("Background");
  ui::Stretch(background);
  auto& backgroundImage = background.AddComponent<engine::Image>();
  backgroundImage.sprite = Picture(options.art, "background");
  backgroundImage.raycastTarget = false;

  // The sprite itself decides which title is made, so a missing picture falls back to the text
  // even when art was supplied.
  if (auto titleArt = Picture(options.art, "title")) {
    engine::GameObject& title = canvasObject.CreateChild("Title");
    ui::Place(title, {0.5f, 0.72f}, kTitleSize);
    auto& image = title.AddComponent<engine::Image>();
    image.sprite = std::move(titleArt);
    image.raycastTarget = false;
  } else {
    engine::Text& title = ui::MakeText(canvasObject, "Title", Title(options.skin), 140);
    ui::Place(title.gameObject(), {0.5f, 0.72f}, {1000.0f, 220.0f});
    title.color = engine::Color::White();
  }

  engine::Localization& texts = app.localization();
  engine::Button* exitButton = nullptr;
  engine::Button& play = MakeMenuButton(canvasObject, "Play", texts.Get("play"), 0.46f, options);
  if (options.canQuit) {
    engine::Button& exit = MakeMenuButton(canvasObject, "Exit", texts.Get("exit"), 0.34f, options);
    // The link is set in both directions, since each button names its own neighbour. Without Exit,
    // Play gets no neighbour here.
    play.SetNeighbour(engine::MoveDirection::Down, &exit);
    exit.SetNeighbour(engine::MoveDirection::Up, &play);
    exitButton = &exit;
  }
  // Set on Play alone, so that a second button does not compete for the selection at the start.
  play.gameObject().GetComponent<MenuButton>()->selectOnStart = true;

  // Shown only while the game loads: an empty bar at rest reads as a load that is stuck.
  engine::GameObject& bar = canvasObject.CreateChild("ProgressBar");
  ui::Place(bar, {0.5f, 0.22f}, {700.0f, 36.0f});
  auto& track = bar.AddComponent<engine::Image>();
  track.color = engine::Color::Hex(0x000000, 0.35f);
  track.raycastTarget = false;
  engine::GameObject& fillObject = bar.CreateChild("Fill");
  ui::Stretch(fillObject);
  auto& fill = fillObject.AddComponent<engine::Image>();
  fill.color = engine::Color::Hex(0xFFD54A);
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.SetFillAmount(0.0f);
  fill.raycastTarget = false;

  engine::Text& version = ui::MakeText(canvasObject, "Version", "", 36);
  engine::RectTransform& versionRect = *version.gameObject().GetComponent<engine::RectTransform>();
  // Anchor and pivot are both the lower right corner, so the offset below is simply the gap to the
  // edges: 30 units in from the right and 30 up from the bottom.
  versionRect.anchorMin = versionRect.anchorMax = {1.0f, 0.0f};
  versionRect.pivot = {1.0f, 0.0f};
  versionRect.sizeDelta = {500.0f, 60.0f};
  versionRect.SetAnchoredPosition({-30.0f, 30.0f});
  version.alignment = engine::TextAlignment::LowerRight;
  version.role = engine::TextRole::Label;
  version.color = engine::Color::Hex(0xFFFFFF, 0.8f);
  version.gameObject().AddComponent<game::Version>();

  // Switches off the track and its Fill child together. MainMenu receives pointers to both below,
  // so it can reach them while they are inactive.
  bar.SetActive(false);

  auto& menu = scene.CreateObject("MainMenu").AddComponent<game::MainMenu>();
  menu.progressBar = &fill;
  menu.loadingBar = &bar;
  menu.canQuit = options.canQuit;
  // The listeners belong to the buttons but refer to the menu, which is a separate object and may
  // be destroyed first. Testing this token before each call keeps a late click from using a
  // dangling reference. The token is weak, so holding it does not keep the menu alive.
  const std::weak_ptr<void> menuLife = menu.gameObject().lifetime();
  play.onClick.AddListener([&menu, menuLife] {
    if (!menuLife.expired()) {
      menu.Play();
    }
  });
  if (exitButton != nullptr) {
    exitButton->onClick.AddListener([&menu, menuLife] {
      if (!menuLife.expired()) {
        menu.Exit();
      }
    });
  }

  // Comes after the managers and the menu have been created, so that they are in the scene when
  // the bindings are made.
  game::MainMenuInstaller::InstallBindings(scene.container());
  return true;
}

}  // namespace app
