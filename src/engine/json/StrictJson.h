#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any file the game writes or ships; printing or walking a value recurses once per
// level, so a hostile file nested thousands deep would otherwise overflow the stack later.
inline constexpr int kMaxJsonDepth = 64;

// Parses JSON text that people or tools write (settings, scripts, imports), refusing what
// the parser would otherwise accept without a word: a key repeated in one object keeps only its
// last value there. False with one line in error (the parser's position and reason, the
// repeated key, a number beyond the double range, or nesting deeper than kMaxJsonDepth).
bool ParseStrictJson(std::string_view text, nlohmann::json& out, std::string& error);

// The same reader without the repeated-key rule, for texts the game writes itself (stored values,
// tables) where the parser's usual meaning of a repeated key is kept. Never throws.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

// The top-level value a reader of outside text requires.
enum class JsonKind { Object, Array };

// ParseStrictJson for a reader that takes one kind of value at the top: false with error holding
// the parser's line, or wrongKind when the text is valid JSON of another kind, so every reader
// words the mismatch in its own terms and prefixes either line the same way.
bool ParseStrictJsonOf(std::string_view text, JsonKind kind, std::string_view wrongKind,
                       nlohmann::json& out, std::string& error);

}  // namespace engine
