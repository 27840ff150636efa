#include "engine/ui/Canvas.h"

#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float CanvasScaler::ScaleFactor(const Screen& screen) const {
  assert(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f);
  float m = Clamp01(match);
  if (matchShorterSide) {
    m = screen.orientation() == ScreenOrientation::Portrait ? 0.0f : 1.0f;
  }
  // Blending the logarithms makes a doubling and a halving cancel out. With reference 1080x1920, a
  // 2160x1920 screen and m = 0.5, the logs are 1 and 0, the blend is 0.5 and the factor is about
  // 1.41.
  const float logWidth = std::log2(static_cast<float>(screen.width()) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screen.height()) / referenceResolution.y);
  return std::exp2(Lerp(logWidth, logHeight, m));
}

void Canvas::Inject(Container& container) {
  if (!screen_) {
    screen_ = container.Resolve<Screen>();
  }
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) {
      return false;
    }
  }
  return true;
}

const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>()) {
      // No early exit: each higher canvas overwrites the last, so the topmost one wins.
      root = c;
    }
  }
  return root;
}

const Screen* Canvas::screen() const {
  return rootCanvas()->screen_;
}

float Canvas::scaleFactor() const {
  const Screen* s = screen();
  if (!s) {
    return 1.0f;
  }
  const CanvasScaler& scaler = rootCanvas()->scaler;
  const ScaleKey key{s->width(), s->height(), scaler.referenceResolution, scaler.match,
                     scaler.matchShorterSide};
  // The key holds every input of ScaleFactor except the orientation, so a changed size or scaler
  // setting forces a new calculation. Its initial width of -1 matches no real screen, which makes
  // the first call calculate.
  if (!(key == scaleKey_)) {
    scale_ = scaler.ScaleFactor(*s);
    scaleKey_ = key;
  }
  return scale_;
}

Vector2 Canvas::screenPixels() const {
  const Screen* s = screen();
  return s ? s->size() : rootCanvas()->scaler.referenceResolution;
}

float Canvas::scaleFactor(const Screen& screen) const {
  const ScaleKey key{screen.width(), screen.height(), scaler.referenceResolution, scaler.match,
                     scaler.matchShorterSide};
  if (!(key == ownScaleKey_)) {
    ownScale_ = scaler.ScaleFactor(screen);
    ownScaleKey_ = key;
  }
  return ownScale_;
}

Vector2 Canvas::rootSize() const {
  const float factor = scaleFactor();
  const Vector2 px = screenPixels();
  return {px.x / factor, px.y / factor};
}

Rect Canvas::rootRect() const {
  const Vector2 s = rootSize();
  return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
}

Rect Canvas::pixelRect() const {
  const Vector2 px = screenPixels();
  return {0.0f, 0.0f, px.x, px.y};
}

void Canvas::ApplyRootTransform() const {
  if (!isRootCanvas()) {
    return;
  }
  const Vector2 px = screenPixels();
  const float factor = scaleFactor();
  Transform& t = transform();
  t.localPosition = {px.x * 0.5f, px.y * 0.5f, t.localPosition.z};
  t.localScale = {factor, factor, 1.0f};
  t.localRotation = 0.0f;
}

void Canvas::Layout() const {
  if (!isRootCanvas()) {
    // A nested canvas (rare): each rectangle of its tree asks up its own chain.
    auto walk = [](auto& self, const GameObject& o) -> void {
      if (!o.activeSelf()) {
        return;
      }
      if (const auto* rt = o.GetComponent<RectTransform>()) {
        rt->Sync();
      }
      for (const auto& child : o.children()) {
        self(self, *child);
      }
    };
    walk(walk, gameObject());
    return;
  }
  ApplyRootTransform();
  if (!gameObject().activeSelf()) {
    return;
  }
  // From the root down, each rectangle laid out against its parent's, handed down: a tree of n
  // rectangles costs n syncs, however deep. Below a root canvas no rectangle is driven by a
  // canvas of its own (any canvas there is nested).
  auto walk = [](auto& self, const GameObject& o, const Rect* parent) -> void {
    if (!o.activeSelf()) {
      return;
    }
    // An object without a rectangle gives its children none (RectTransform::ParentRect).
    Rect mine{};
    const Rect* forChildren = nullptr;
    if (const auto* rt = o.GetComponent<RectTransform>()) {
      mine = rt->SyncIn(parent);
      forChildren = &mine;
    }
    for (const auto& child : o.children()) {
      self(self, *child, forChildren);
    }
  };
  // The root's own rectangle is the screen's, in canvas units, whether or not it has one.
  const Rect root = rootRect();
  for (const auto& child : gameObject().children()) {
    walk(walk, *child, &root);
  }
}

Canvas* Canvas::Of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) {
      return c;
    }
  }
  return nullptr;
}

}  // namespace engine
