#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace app {

// Small helpers for scene builders that lay out UI in the canvas's reference units (1080 wide in
// portrait, the shorter side matched).
namespace ui {

// The object's rectangle, made when it has none.
engine::RectTransform& RectOf(engine::GameObject& object);
// Makes the object a root canvas drawn at sortOrder.
engine::Canvas& MakeRootCanvas(engine::GameObject& object, int sortOrder);
// Gives the object a rectangle of size anchored at a point of its parent (fractions), its centre
// there.
engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 anchor,
                             engine::Vector2 size);
// Gives a fresh object a rectangle with its anchors and pivot, at pos from its anchor reference
// (a fresh rectangle takes its local position as its anchored position).
engine::RectTransform& Anchor(engine::GameObject& object, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 pos,
                              engine::Vector2 size);
// Gives the object a rectangle that fills its parent.
engine::RectTransform& Stretch(engine::GameObject& object);
// A child with a centred text of fontSize canvas units; its rectangle is 600 x 100 until placed.
engine::Text& MakeText(engine::GameObject& parent, const char* name, const std::string& text,
                       int fontSize);
// A label on the object: a text of fontSize canvas units with its alignment and colour, laid out
// as a label (one line, shrunk to fit).
engine::Text& Label(engine::GameObject& object, std::string text, int fontSize,
                    engine::TextAlignment alignment, engine::Color color);

}  // namespace ui

}  // namespace app
