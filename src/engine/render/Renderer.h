#pragma once

namespace engine {

class Camera;
class Scene;
class Screen;

// A front end's drawing of a frame: the world through the camera, then the UI (BuildDrawList
// gives the order). The desktop backend draws with SDL; the headless one only when a screenshot
// is asked for.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // The camera may be null: then only the UI is drawn, over a cleared screen.
  virtual void Render(const Scene& scene, const Camera* camera, const Screen& screen) = 0;
};

}  // namespace engine
