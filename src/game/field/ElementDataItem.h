#pragma once

#include <string>

namespace game {

// One rank of a family's ladder.
struct ElementDataItem {
  // The localisation term of the element's name; also what the cross-promotion configuration
  // names elements by.
  std::string key{};
  // The picture of the unpacked element, by name: the colour emoji glyph(s) as UTF-8 text.
  std::string sprite{};

  friend bool operator==(const ElementDataItem&, const ElementDataItem&) = default;
};

}  // namespace game
