#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace app {

// Small helpers for scene builders that lay out UI in the canvas's reference units (1080 wide in
// portrait, the shorter side matched).
namespace ui {

// Makes the object a root canvas drawn at sortOrder.
engine::Canvas& MakeRootCanvas(engine::GameObject& object, int sortOrder);
// Gives the object a rectangle of size anchored at a point of its parent (fractions), its centre
// there.
engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 anchor,
                             engine::Vector2 size);
// Gives the object a rectangle that fills its parent.
engine::RectTransform& Stretch(engine::GameObject& object);
// A child with a centred text of fontSize canvas units; its rectangle is 600 x 100 until placed.
engine::Text& MakeText(engine::GameObject& parent, const char* name, const std::string& text,
                       int fontSize);

}  // namespace ui

}  // namespace app
