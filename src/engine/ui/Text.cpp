/*
 * Stores a new string only when it differs, so setting the same text again leaves the revision
 * alone.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) {
    return;
  }
  text_ = std::move(text);
  ++revision_;
}

}  // namespace engine
