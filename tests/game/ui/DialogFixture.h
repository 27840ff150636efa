#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/field/Cursor.h"
#include "game/services/CheatManager.h"
#include "game/services/VibrationManager.h"
#include "game/ui/MessageBox.h"
#include "game/ui/ProgramAnimation.h"

using namespace game;

namespace ui_test {

// What MessageBox's steps had done when its window animation was played: the order of the steps
// is read off these.
struct PlayRecord {
  bool canvasEnabled = false;
  bool elementClicksLocked = false;
  int cursorLevel = 0;
  size_t haptics = 0;
};

// A scale animation that also notes the state of the dialog at each Play.
class RecordingScale final : public ProgramAnimation {
 public:
  std::function<PlayRecord()> snapshot{};
  std::vector<PlayRecord> plays{};
  ScaleAnimation inner{};

  void Play(AnimationTarget target) override {
    if (snapshot) {
      plays.push_back(snapshot());
    }
    inner.OnComplete = OnComplete;
    inner.Play(target);
  }
};

// The game scene with a screen, the player's input, a selection cursor, the cheat switch and
// vibration on, into which tests put dialogs: a root canvas (off until shown) carrying a
// MessageBox and the dialog's own component, and a window under it.
class DialogScene {
 public:
  DialogScene() {
    f.app.projectContainer().BindInstance<engine::Input>(input);
    cursor = f.scene->FindObjectOfType<Cursor>(true);  // the field's selection cursor
    auto cheats = std::make_unique<engine::GameObject>("CheatManager");
    cheats->AddComponent<CheatManager>();
    cheatManager = &f.Add<CheatManager>(std::move(cheats), /*underCanvas=*/false);
    f.Frame();
    // After start-up, which loads the stored switch.
    f.scene->container().Get<VibrationManager>().enabled = true;
  }

  engine::RecordingHaptics& haptics() {
    return static_cast<engine::RecordingHaptics&>(f.app.haptics());
  }
  size_t lightImpacts() {
    size_t n = 0;
    for (engine::HapticKind k : haptics().played) {
      n += k == engine::HapticKind::LightImpact ? 1 : 0;
    }
    return n;
  }

  // A detached dialog root: canvas, MessageBox, a 600 x 400 window with a button "OK". Add the
  // dialog's own component to it, then Add it.
  static std::unique_ptr<engine::GameObject> DialogObject(const std::string& name) {
    auto root = std::make_unique<engine::GameObject>(name);
    root->AddComponent<engine::RectTransform>();
    auto& canvas = root->AddComponent<engine::Canvas>();
    canvas.sortOrder = 20;
    canvas.scaler.referenceResolution = {1080.0f, 1920.0f};
    canvas.scaler.matchShorterSide = true;
    auto& box = root->AddComponent<MessageBox>();
    engine::GameObject& window = root->CreateChild("Window");
    window.AddComponent<engine::RectTransform>().sizeDelta = {600.0f, 400.0f};
    engine::GameObject& ok = window.CreateChild("OK");
    ok.AddComponent<engine::RectTransform>().sizeDelta = {200.0f, 100.0f};
    box.window = &window.transform();
    box.defaultButton = &ok;
    return root;
  }

  template <class T = MessageBox>
  T& Add(std::unique_ptr<engine::GameObject> root) {
    return *f.scene->AddRoot(std::move(root)).GetComponent<T>();
  }

  // Animations first: they outlive the scene's dialogs that play them.
  ScaleAnimation appear{};
  ScaleAnimation disappear{};
  engine::Input input{};  // before the scene, whose dialogs hold it
  HudFixture f{};
  Cursor* cursor = nullptr;
  CheatManager* cheatManager = nullptr;
};

}  // namespace ui_test
