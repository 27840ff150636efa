/*
 * Keeps a selection frame on top of the chosen control, remembering one target per dialog level.
 * Update asks for the current level's target, works out where the frame belongs and starts a glide
 * if that differs from where it is or is heading, then advances the glide. Placing the frame goes
 * through Place, both for jumps and for glide steps. Changing the level changes which stored
 * target the next update follows.
 */
#include "game/field/Cursor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/field/FieldDrawer.h"

namespace game {

namespace {

bool Near(engine::Vector2 a, engine::Vector2 b) {
  return std::fabs(a.x - b.x) <= Cursor::kSameDestination &&
         std::fabs(a.y - b.y) <= Cursor::kSameDestination;
}

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
  return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t)};
}

}  // namespace

void Cursor::Inject(engine::Container& c) {
  gameManager = c.Resolve<GameManager>();
  fieldDrawer = &c.Get<FieldDrawer>();
  eventManager = &c.Get<EventManager>();
}

void Cursor::Awake() {
  TakeFrame();
}

void Cursor::Start() {
  TakeFrame();
}

void Cursor::TakeFrame() {
  // Each pointer is looked up only while it is null, so calling this from both Awake and Start is
  // harmless and the second call fills in what the first could not find.
  if (rectTransform == nullptr) {
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
  }
  if (canvas == nullptr) {
    canvas = engine::Canvas::Of(gameObject());
  }
}

void Cursor::Update() {
  MoveToObject(Target(), false);
  AdvanceGlide(app().time().unscaledDeltaTime);
}

engine::GameObject* Cursor::Target() const {
  auto it = _targets.find(_modalityLevel);
  // The weak pointer is checked before the raw one is handed out, so a destroyed object reads as
  // no target instead of a dangling pointer.
  if (it == _targets.end() || it->second.lifetime.expired()) {
    return nullptr;
  }
  return it->second.object;
}

void Cursor::SetTarget(engine::GameObject* value) {
  // A destroyed target reads as null here, so a new object is stored even if it happens to reuse
  // the old address.
  if (value == nullptr || value == Target()) {
    return;
  }
  _targets[_modalityLevel] = StoredTarget{value, value->lifetime()};
  eventManager->TriggerEvent(GameEvent::UI_SELECTION_CHANGED);
}

void Cursor::MoveToObject(engine::GameObject* newTarget, bool instant) {
  SetTarget(newTarget);
  engine::GameObject* target = Target();
  engine::Vector2 position;
  engine::Vector2 size;
  if (target == nullptr || rectTransform == nullptr || !Destination(*target, position, size)) {
    return;
  }
  if (instant) {
    gliding_ = false;
    Place(position, size);
    return;
  }
  // A running glide is compared with its destination, a resting frame with its actual place.
  // Comparing a running glide with the frame's place would restart it on every update, and it
  // would never use up its time.
  if (gliding_ ? (Near(position, toPosition_) && Near(size, toSize_))
               : (Near(position, FramePosition()) && Near(size, FrameSize()))) {
    return;
  }
  gliding_ = true;
  glideElapsed_ = 0.0f;
  fromPosition_ = FramePosition();
  fromSize_ = FrameSize();
  toPosition_ = position;
  toSize_ = size;
}

bool Cursor::Destination(const engine::GameObject& target, engine::Vector2& position,
                         engine::Vector2& size) const {
  const auto* rect = target.GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    return false;
  }
  rect->SyncChain();
  const engine::Transform& t = target.transform();
  const engine::Rect r = rect->rect();
  const engine::Vector3 world = t.position();
  const engine::Vector3 scale = t.lossyScale();
  // The target's size on the screen, in the units of the frame's own canvas: a dialog's canvas
  // (or a scaled window holder) need not scale like the cursor's.
  engine::Vector3 frameScale{1.0f, 1.0f, 1.0f};
  if (const engine::GameObject* parent = gameObject().parent()) {
    frameScale = parent->transform().lossyScale();
  }
  // Dividing by the scale of the frame's parent turns the target's size into the frame's units: a
  // width of 100 at overall scale 2, under a frame parent of scale 1, gives 200, or 220 with an
  // oversizeScale of 1.1. A zero parent scale cannot be divided by, so the local scale stands in.
  const float unitsX = frameScale.x != 0.0f ? scale.x / frameScale.x : t.localScale.x;
  const float unitsY = frameScale.y != 0.0f ? scale.y / frameScale.y : t.localScale.y;
  size = {r.width * unitsX * oversizeScale, r.height * unitsY * oversizeScale};
  const engine::Vector2 centre = r.Center();
  position = {world.x + centre.x * scale.x, world.y + centre.y * scale.y};
  return true;
}

void Cursor::Place(engine::Vector2 position, engine::Vector2 size) {
  currentPosition = position;
  engine::Transform& t = rectTransform->transform();
  t.SetPosition({position.x, position.y, t.position().z});
  rectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
  rectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
}

engine::Vector2 Cursor::FramePosition() const {
  const engine::Vector3 p = rectTransform->transform().position();
  return {p.x, p.y};
}

engine::Vector2 Cursor::FrameSize() const {
  return rectTransform->size();
}

void Cursor::AdvanceGlide(float seconds) {
  if (!gliding_ || rectTransform == nullptr) {
    return;
  }
  glideElapsed_ += seconds;
  // For a transitionTime of 0.2, 0.05 s gives progress 0.25, which OutQuad eases to 0.4375. A
  // transitionTime of zero or less finishes in one step. The cap at 1 below keeps a late frame
  // from going past the destination.
  const float progress = transitionTime > 0.0f ? glideElapsed_ / transitionTime : 1.0f;
  const float eased = engine::Evaluate(engine::Ease::OutQuad, std::min(progress, 1.0f));
  Place(Lerp(fromPosition_, toPosition_, eased), Lerp(fromSize_, toSize_, eased));
  if (progress >= 1.0f) {
    gliding_ = false;
  }
}

int32_t Cursor::ModalityLevelUp() {
  return ++_modalityLevel;
}

int32_t Cursor::ModalityLevelDown() {
  // The entry of the level being left stays in the map, so a dialog opened later at that level
  // starts with the old target for as long as that object lives.
  _modalityLevel = std::max(_modalityLevel - 1, 0);
  MoveToObject(Target(), false);
  Deselect();
  return _modalityLevel;
}

void Cursor::Deselect() {
  fieldDrawer->HideSelection();
  fieldDrawer->ClearSimilarHighlight();
  if (gameManager != nullptr) {
    gameManager->SetSelectedElement(nullptr);
  }
}

}  // namespace game
