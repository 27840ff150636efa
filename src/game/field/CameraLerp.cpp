/*
 * Moves a camera towards a stored target a little each frame and tells the rest of the game while
 * its size is still changing. SetSmooth only writes the target, and Update does the moving;
 * SetInstant writes both target and camera. Until a camera is found on the object, Update does
 * nothing.
 */
#include "game/field/CameraLerp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"

namespace game {

namespace {

// Relative comparison: for sizes near 5 the limit is about 0.000005, so 5 and 5.00001 differ. Two
// zeros count as equal.
bool SizesDiffer(float a, float b) {
  return std::fabs(a - b) > CameraLerp::kSizeTolerance * std::max(std::fabs(a), std::fabs(b));
}

engine::Vector3 Lerp(engine::Vector3 from, engine::Vector3 to, float t) {
  return {engine::Lerp(from.x, to.x, t), engine::Lerp(from.y, to.y, t),
          engine::Lerp(from.z, to.z, t)};
}

}  // namespace

void CameraLerp::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
}

void CameraLerp::Awake() {
  TakeCamera();
}

void CameraLerp::Start() {
  TakeCamera();
}

void CameraLerp::TakeCamera() {
  // The first camera found is kept, so the call from Start does not replace a target set since
  // Awake.
  if (cam != nullptr) {
    return;
  }
  cam = gameObject().GetComponent<engine::Camera>();
  if (cam != nullptr) {
    position = cam->transform().position();
    cameraSize = cam->orthographicSize;
  }
}

void CameraLerp::Update() {
  if (cam == nullptr) {
    return;
  }
  // With damp 4 a frame of 0.016 s covers 0.064 of the way; from 0.25 s up the fraction is held at
  // 1, so a long frame cannot overshoot.
  const float t = engine::Clamp01(damp * app().time().deltaTime);
  engine::Transform& camTransform = cam->transform();
  camTransform.SetPosition(Lerp(camTransform.position(), position, t));

  const float before = cam->orthographicSize;
  float size = engine::Lerp(before, cameraSize, t);
  // Close to the target a step can be smaller than the float spacing and leave the size where
  // it was for ever; the glide would then announce a zoom every frame without end.
  if (!SizesDiffer(size, cameraSize) || (t > 0.0f && size == before)) {
    size = cameraSize;
  }
  cam->orthographicSize = size;
  if (SizesDiffer(size, cameraSize) || !(camTransform.position() == position)) {
    app().RequestFrame();  // still gliding
  }
  if (SizesDiffer(size, cameraSize)) {
    eventManager->TriggerEvent(GameEvent::CAMERA_RESIZE);
  }
}

void CameraLerp::SetSmooth(engine::Vector3 newPosition, float newCameraSize) {
  position = newPosition + offset;
  cameraSize = newCameraSize;
}

void CameraLerp::SetInstant(engine::Vector3 newPosition, float newCameraSize) {
  // Done first because taking the camera overwrites the target with its current framing; the two
  // assignments below must win.
  TakeCamera();
  position = newPosition;
  cameraSize = newCameraSize;
  if (cam != nullptr) {
    cam->transform().SetPosition(newPosition);
    cam->orthographicSize = newCameraSize;
  }
}

bool CameraLerp::Gliding() const {
  return cam != nullptr && SizesDiffer(cam->orthographicSize, cameraSize);
}

}  // namespace game
