#include "engine/json/StrictJson.h"

#include <set>
#include <vector>

namespace engine {

bool ParseStrictJson(std::string_view text, nlohmann::json& out, std::string& error) {
  using Json = nlohmann::json;
  // One set of keys per object being read, innermost last.
  std::vector<std::set<std::string>> open;
  std::string repeated;
  auto watch = [&](int /*depth*/, Json::parse_event_t event, Json& value) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!open.empty()) {
          open.pop_back();
        }
        break;
      case Json::parse_event_t::key:
        if (!open.empty() && repeated.empty() &&
            !open.back().insert(value.get<std::string>()).second) {
          repeated = value.get<std::string>();
        }
        break;
      default:
        break;
    }
    return true;
  };
  Json parsed;
  try {
    parsed = Json::parse(text.begin(), text.end(), watch);
  } catch (const Json::parse_error& failure) {
    // The library's message starts with its own exception id, which means nothing to a reader.
    std::string what = failure.what();
    if (const auto end = what.find("] ");
        what.starts_with("[json.exception") && end != std::string::npos) {
      what.erase(0, end + 2);
    }
    error = "not valid JSON: " + what;
    return false;
  }
  if (!repeated.empty()) {
    error = "key \"" + repeated + "\" appears twice in one object";
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace engine
