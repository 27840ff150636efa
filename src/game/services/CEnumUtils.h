#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <string_view>
#include <type_traits>

#include "game/core/EnumTraits.h"

namespace game {

// Typed operations over the enumerations that list their members in EnumTraits.
class CEnumUtils {
 public:
  // Every value of T, one per name, in ascending order of their numbers.
  template <ListedEnum T>
  static constexpr auto GetValues() {
    constexpr auto& entries = EnumTraits<T>::entries;
    std::array<T, entries.size()> values{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      values[i] = entries[i].value;
    }
    std::sort(values.begin(), values.end(), [](T a, T b) { return Number(a) < Number(b); });
    return values;
  }

  // The number of names T declares.
  template <ListedEnum T>
  static constexpr int GetLength() {
    return static_cast<int>(EnumTraits<T>::entries.size());
  }

  // The member named aVal ignoring letter case, or the value written as a number (any number
  // the underlying type holds, named or not); white space around it is ignored. Text that is
  // neither is a programmer error: it asserts, and gives T's zero value where asserts are off.
  template <ListedEnum T>
  static T Parse(std::string_view aVal) {
    const std::string_view text = Trim(aVal);
    if (!text.empty() && (IsDigit(text.front()) || text.front() == '-' || text.front() == '+')) {
      std::underlying_type_t<T> number{};
      const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      const bool whole = ec == std::errc{} && end == digits.data() + digits.size();
      assert(whole && "not a number of the enumeration's range");
      return whole ? static_cast<T>(number) : T{};
    }
    for (const auto& entry : EnumTraits<T>::entries) {
      if (EqualsIgnoreCase(entry.name, text)) {
        return entry.value;
      }
    }
    assert(false && "no member of the enumeration has this name");
    return T{};
  }

  // aDefault for an empty text, else as TryParse with aDefault: case-sensitive, never fails.
  template <ListedEnum T>
  static T Parse(std::string_view aVal, T aDefault) {
    if (aVal.empty()) {
      return aDefault;
    }
    T result = aDefault;
    TryParse(aVal, result, aDefault);
    return result;
  }

  // Sets aReturn to the member whose name is exactly aVal (letter case counts) and returns true;
  // otherwise sets it to aDefault and returns false.
  template <ListedEnum T>
  static bool TryParse(std::string_view aVal, T& aReturn, T aDefault) {
    aReturn = aDefault;
    for (const auto& entry : EnumTraits<T>::entries) {
      if (entry.name == aVal) {
        aReturn = entry.value;
        return true;
      }
    }
    return false;
  }

  // As above with T's zero value as the default.
  template <ListedEnum T>
  static bool TryParse(std::string_view aVal, T& aReturn) {
    return TryParse(aVal, aReturn, T{});
  }

 private:
  template <class T>
  static constexpr auto Number(T value) {
    return static_cast<std::underlying_type_t<T>>(value);
  }
  static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  static constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
  }
  static constexpr std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
      return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  }
};

}  // namespace game
