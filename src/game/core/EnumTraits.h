#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace game {

// The (value, name) pairs of an enumeration, which C++ cannot list by itself. An enumeration
// takes part in CEnumUtils by specialising EnumTraits next to its declaration:
//
//   template <>
//   struct EnumTraits<ElementType> {
//     static constexpr std::array entries{ENUM_ENTRY(ElementType, Inanimate),
//                                         ENUM_ENTRY(ElementType, Life)};
//   };
//
// List every member exactly once; ENUM_ENTRY takes the name from the member itself, so a name
// can neither be misspelt nor drift from its value.
template <class T>
struct EnumTraits;

template <class T>
struct EnumEntry {
  T value{};
  std::string_view name;
};

#define ENUM_ENTRY(Enum, Member) \
  EnumEntry<Enum> {              \
    Enum::Member, #Member        \
  }

// True for enumerations that have an EnumTraits specialisation.
template <class T>
concept ListedEnum = std::is_enum_v<T> && requires {
  { EnumTraits<T>::entries.size() } -> std::convertible_to<std::size_t>;
  { EnumTraits<T>::entries[0].name } -> std::convertible_to<std::string_view>;
};

}  // namespace game
