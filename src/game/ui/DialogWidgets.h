#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Container;
class Image;
class RectTransform;
class Screen;
class Text;
class Transform;
}  // namespace engine

namespace game {

class HeaderFitter;

// Small pieces of a dialog's look that follow state the dialogs set elsewhere.

// Greys a button out while it is not interactable: its image and label take the disabled
// colours, and go back to the ones they had when the look woke once it is interactable again.
class ButtonDisabledLook : public engine::Component {
 public:
  engine::Button* button = nullptr;  // set in the scene
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  engine::Color disabledImage = engine::Color::Hex(0x7A7A7A, 0.85f);
  engine::Color disabledLabel = engine::Color::Hex(0xB8B8B8);

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Color imageColor_{};
  engine::Color labelColor_{};
};

// Keeps a label exactly as transparent as an image, so the text of a button that fades in
// (CloseButtonActivator) fades with it.
class FollowAlpha : public engine::Component {
 public:
  engine::Image* source = nullptr;  // set in the scene
  engine::Text* label = nullptr;

  void LateUpdate() override;
};

// Keeps a dialog's window inside the screen's safe area: its own rectangle (stretched across the
// canvas) is pulled in by the safe-area insets, and the holder of the window is scaled down when
// the window would not fit with a margin around it. On a landscape screen, whose canvas is tall
// in units and so small in pixels, a window with room to spare grows up to kLandscapeScale, so
// its text reads as well as in portrait. The window itself stays free for its appear
// and disappear animations. While the advert banner shows, the top of the screen is its: the
// window keeps below it as the HUD's header does, so no title hides under the banner.
class DialogSafeArea : public engine::Component {
 public:
  static constexpr float kMargin = 32.0f;  // canvas units kept free around the window
  static constexpr float kLandscapeScale = 1.3f;

  engine::RectTransform* window = nullptr;  // set in the scene
  engine::Transform* holder = nullptr;      // the window's parent, which is scaled
  // Optional: the HUD's header, which knows whether a banner shows and how high it is. Without
  // one the banner takes no room.
  const HeaderFitter* header = nullptr;

  void Inject(engine::Container& c) override;
  void Update() override;

 private:
  const engine::Screen* screen_ = nullptr;  // injected, required: every front end binds one
};

}  // namespace game
