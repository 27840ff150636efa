#pragma once

#include <cstdint>
#include <functional>

namespace game {

// Family of an element. Inanimate elements earn blue crystals, Life elements violet ones; the two
// crystal balances are named after the families.
enum class ElementType : int32_t { Inanimate = 0, Life = 1 };

inline constexpr int kElementTypeCount = 2;

// The other family: each family's elements are priced in the other family's crystals.
inline ElementType OtherType(ElementType t) {
  return t == ElementType::Inanimate ? ElementType::Life : ElementType::Inanimate;
}

// A family and a rank index from 0.
struct ElementId {
  ElementType type = ElementType::Inanimate;
  int32_t index = 0;

  friend bool operator==(const ElementId&, const ElementId&) = default;
};

}  // namespace game

template <>
struct std::hash<game::ElementId> {
  size_t operator()(const game::ElementId& id) const noexcept {
    // Through 64 bits, so the family's shift stays defined where size_t has 32 (the browser).
    const uint64_t key = (static_cast<uint64_t>(id.type) << 32) ^ static_cast<uint32_t>(id.index);
    return static_cast<size_t>(key ^ (key >> 32));
  }
};
