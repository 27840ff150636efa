#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text that people or tools write (settings, scripts, imports), refusing what
// the parser would otherwise accept without a word: a key repeated in one object keeps only its
// last value there. False with one line in error (the parser's position and reason, or the
// repeated key).
bool ParseStrictJson(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine
