/*
 * Creates and configures the UI components that scene builders need, and returns references so
 * that callers can adjust them further. Most helpers get their rectangle through RectOf, so they
 * can be applied in turn to one object and keep its rectangle; Anchor and Label do not look for
 * one.
 */
#include "app/scenes/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace ui {

engine::RectTransform& RectOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    return *rect;
  }
  return object.AddComponent<engine::RectTransform>();
}

engine::Canvas& MakeRootCanvas(engine::GameObject& object, int sortOrder) {
  RectOf(object);
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.sortOrder = sortOrder;
  canvas.scaler.referenceResolution = {1080.0f, 1920.0f};
  canvas.scaler.matchShorterSide = true;
  return canvas;
}

// With equal anchors, a central pivot and a zero offset, the centre lands on the anchor: {0.5, 0}
// with height 100 leaves 50 units below the parent's bottom edge.
engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 anchor,
                             engine::Vector2 size) {
  engine::RectTransform& rect = RectOf(object);
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = size;
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

engine::RectTransform& Anchor(engine::GameObject& object, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                              engine::Vector2 size) {
  // Adds a rectangle without checking for an existing one, so objects from MakeText or Place
  // should go through Place instead.
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.sizeDelta = size;
  object.transform().localPosition = {pos.x, pos.y, 0.0f};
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
  // A starting size only: a later Place finds this same rectangle and overwrites it.
  RectOf(object).sizeDelta = {600.0f, 100.0f};
  auto& label = object.AddComponent<engine::Text>();
  label.fontSize = fontSize;
  label.SetText(text);
  return label;
}

engine::Text& Label(engine::GameObject& object, std::string text, int fontSize,
                    engine::TextAlignment alignment, engine::Color color) {
  // Adds no rectangle, so the caller provides the object's layout.
  auto& label = object.AddComponent<engine::Text>();
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  label.role = engine::TextRole::Label;
  label.SetText(std::move(text));
  return label;
}

}  // namespace ui

}  // namespace app
