#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/Experience.h"

namespace game {

// The compact JSON texts of the stored progress: no spaces, numbers in one fixed format (a point,
// no grouping). The readers take any valid JSON of the right shape; they answer nothing when the
// text is not JSON or not of that shape, so the caller can tell a malformed value from a missing
// one (an empty text is the caller's "missing").
class StoredJson {
 public:
  // [5,3]
  static std::string IntArray(std::span<const int32_t> values);
  // [[2,1,0],[1,0,0]]
  static std::string IntArrays(const std::vector<std::vector<int32_t>>& rows);
  // {"level":3,"experience":10.0}: the level, then the experience in its shortest single-precision
  // form (44.8 stays 44.8), a whole value with ".0". An experience that is not finite is written
  // as 0.0, so the text always stays JSON.
  static std::string ExperienceObject(const Experience& experience);
  // The shortest text that reads back as the same float, with ".0" after a whole value written
  // without an exponent.
  static std::string FloatText(float value);

  // An array of integers in the 32-bit range.
  static std::optional<std::vector<int32_t>> ParseIntArray(std::string_view text);
  // An array whose entries are all arrays of integers in the 32-bit range.
  static std::optional<std::vector<std::vector<int32_t>>> ParseIntArrays(std::string_view text);
  // An array of arrays of counts: an entry that is not an integer from 0 to 2147483647 reads
  // as 0 and keeps its place. Nothing when the text is not JSON or not an array of arrays.
  static std::optional<std::vector<std::vector<int32_t>>> ParseCountArrays(std::string_view text);
  // An object whose "level" is an integer in the 32-bit range and whose "experience" is a
  // number; a member that is absent keeps its value in start, other members are ignored. The
  // values are not repaired (the experience manager does that).
  static std::optional<Experience> ParseExperience(std::string_view text, Experience start);
};

}  // namespace game
