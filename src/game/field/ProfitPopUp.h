#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/field/ElementType.h"
#include "game/field/FieldMotionRate.h"

namespace engine {
class Container;
class SpriteLibrary;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class ProfitPopUpLayer;
class ResourceManager;

// The amount that rises from a paying element with its currency's icon, then fades away. One
// per element object; it stays active, faded out, until the next Show.
//
// It rises only within the element's own cell, so the amount reads as that element's and never
// drifts over a neighbour, an empty cell or the HUD above the field. An element that leaves the
// field (merged away, destroyed, back in its pool) takes its pop-up out with it at once: the next
// use of the object, perhaps as a closed chest, shows nothing of it.
//
// The icon is the sprite on its own object, in the world. The amount is `text`; a label on the
// scene's ProfitPopUpLayer shows the same text beside the icon, moved with the pop-up while it
// shows (renderers draw text on canvases only). Both are kept smaller than
// an element, so a busy field stays readable.
class ProfitPopUp : public engine::Component {
 public:
  // How high the pop-up rises, in the element's units: with the icon a third of a cell high it
  // keeps the icon inside the element's cell (half a unit above its centre).
  static constexpr float kRise = 0.3f;
  // The fade starts this share of `time` after the rise.
  static constexpr float kFadeDelay = 0.5f;
  // The rise and fade step at `rate` (FieldMotionRate): a pop-up shows on every paying element, so
  // on an idle field this (with the elements' wobble, at the same rate) is what the screen is
  // presented at.

  // Set in the scene.
  engine::Text* text = nullptr;
  engine::Color startColor = engine::Color::White();
  engine::Color endColor = engine::Color::Clear();
  float time = 1.0f;                     // seconds of the rise
  float rate = FieldMotionRate::kLarge;  // steps a second of the rise and fade
  // Width of one character of the label in local units. Labels are not measured without a
  // front end, so the centring uses this for the text's width.
  float charWidth = 0.0f;
  // Height of the amount's letters in world units, on the layer.
  float textHeight = 0.22f;

  // Taken when created.
  engine::SpriteRenderer* sprite = nullptr;
  engine::Vector3 position{};  // the local position of the last placement

  // Injected, required: a pop-up sits on an element, which lives only in the game scene.
  ResourceManager* resourceManager = nullptr;
  engine::SpriteLibrary* sprites = nullptr;
  ProfitPopUpLayer* layer = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the sprite renderer; sprite and text take endColor, so nothing shows until used.
  void Awake() override;
  // Stops the show and hides the icon and the amount's label (which does not go inactive with
  // this object).
  void OnDisable() override;

  // Shows value in the shortened number format with the icon of the family's currency, rising
  // by kRise over `time` seconds (ease out-sine) and fading to endColor over `time` seconds from
  // half-way through the rise. A Show while the last one still runs starts over.
  void Show(ElementType type, double value);

  // The widths the centring uses: the icon's (unrotated, in world units) and the label's.
  float SpriteWidth() const;
  float TextWidth() const;

  // The label on the layer that shows the amount; null before the first Show or once the layer
  // has gone.
  const engine::Text* amountLabel() const;

 private:
  void KillRun();
  // Moves the pop-up sideways, when it would stick out, so that icon and amount stay over the
  // field (an element at either edge with a long amount).
  void KeepInsideField();

  // Where the show stands elapsed seconds after it began.
  void Place(float elapsed);
  // The layer's label, made on first use; null once the layer has gone.
  engine::Text* Amount();
  // Moves the layer's label beside the icon and gives it the text's colour.
  void PlaceAmount(engine::Color color);

  // The run of the last Show, kept to stop it without searching every tween of the game.
  engine::TweenHandle run_{};
  ElementType iconType_ = ElementType::Inanimate;
  bool hasIcon_ = false;
  double shownValue_ = 0.0;
  bool hasValue_ = false;
  engine::Text* amount_ = nullptr;  // owned by the layer
  std::weak_ptr<const int> layerLifetime_{};
};

}  // namespace game
