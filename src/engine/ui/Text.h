#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A Label is a text the game reports (the scripted driver lists every active label by object
// name); Plain text is decoration.
enum class TextRole { Plain, Label };

// A line or block of text inside its RectTransform. Text never catches pointer presses.
class Text : public Component {
 public:
  // GetComponent<Text> finds it by its tag (see Component::EngineKind).
  static constexpr EngineKind kEngineKind = EngineKind::kText;
  using EngineKindOwner = Text;
  Text() : Component(kEngineKind) {}

  int fontSize = 36;  // canvas units
  Color color = Color::Hex(0x323232);
  TextAlignment alignment = TextAlignment::MiddleCenter;
  TextRole role = TextRole::Plain;
  // Stays on one line (a link, a name on a button): too wide, it is drawn smaller instead of
  // wrapping. Other texts wrap at their rectangle's width first (engine/render/TextLayout.h).
  bool singleLine = false;
  // A line under the words of each line, as wide as they are (a link).
  bool underline = false;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Bumped whenever the text changes, so that a renderer can keep its glyph texture until then.
  uint32_t revision() const { return revision_; }

 private:
  std::string text_{};
  uint32_t revision_ = 0;
};

}  // namespace engine
