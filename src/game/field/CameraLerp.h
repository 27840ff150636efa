#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Container;
}  // namespace engine

namespace game {

class EventManager;

// Sits on the main camera and glides its position and orthographic size towards the framing the
// field drawer asks for. Every frame the camera covers the fraction damp × frame time (at most
// all) of what is left, so the glide slows down as it arrives. While the size has not arrived,
// CAMERA_RESIZE is raised once per frame, so that the background can follow the zoom.
class CameraLerp : public engine::Component {
 public:
  // The size counts as arrived within this share of the larger of the two sizes.
  static constexpr float kSizeTolerance = 1e-6f;

  // Set in the scene.
  engine::Vector3 offset{};  // added to every smoothly set target position
  float damp = 4.0f;         // glide rate per second

  // The target; the camera's own position and size until someone sets one.
  engine::Vector3 position{};
  float cameraSize = 0.0f;  // orthographic size: half the visible height in world units

  // The camera on the same object.
  engine::Camera* cam = nullptr;

  // Injected, required: never null once injected.
  EventManager* eventManager = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the camera, and its current framing as the target, so that a camera nobody has framed
  // yet stays where the scene put it. The field drawer may frame it before this component's
  // Start, so this is done when the component wakes.
  void Awake() override;
  void Start() override;
  void Update() override;

  // Glides to newPosition + offset and to newCameraSize.
  void SetSmooth(engine::Vector3 newPosition, float newCameraSize);
  // Jumps there: the camera and the target both take newPosition (no offset) and newCameraSize.
  void SetInstant(engine::Vector3 newPosition, float newCameraSize);

  // The camera's size is further from the target than the tolerance.
  bool Gliding() const;

 private:
  void TakeCamera();
};

}  // namespace game
