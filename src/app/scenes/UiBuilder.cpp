#include "app/scenes/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace ui {
namespace {

engine::RectTransform& RectOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    return *rect;
  }
  return object.AddComponent<engine::RectTransform>();
}

}  // namespace

engine::Canvas& MakeRootCanvas(engine::GameObject& object, int sortOrder) {
  RectOf(object);
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.sortOrder = sortOrder;
  canvas.scaler.referenceResolution = {1080.0f, 1920.0f};
  canvas.scaler.matchShorterSide = true;
  return canvas;
}

engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 anchor,
                             engine::Vector2 size) {
  engine::RectTransform& rect = RectOf(object);
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = size;
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

engine::RectTransform& Stretch(engine::GameObject& object) {
  engine::RectTransform& rect = RectOf(object);
  rect.Stretch();
  return rect;
}

engine::Text& MakeText(engine::GameObject& parent, const char* name, const std::string& text,
                       int fontSize) {
  engine::GameObject& object = parent.CreateChild(name);
  RectOf(object).sizeDelta = {600.0f, 100.0f};
  auto& label = object.AddComponent<engine::Text>();
  label.fontSize = fontSize;
  label.SetText(text);
  return label;
}

}  // namespace ui

}  // namespace app
