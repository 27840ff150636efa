/*
 * Turns JSON text into a term-to-text table and answers lookups from it. Load fetches the text
 * through Resources and hands it to LoadFromText, which parses and checks it before touching the
 * current table. Get then reads whichever table was accepted last.
 */
#include "engine/services/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/StrictJson.h"
#include "engine/services/Resources.h"

namespace engine {

bool Localization::LoadFromText(std::string_view json, const std::string& language) {
  nlohmann::json doc;
  std::string reason;
  if (!ParseJsonText(json, doc, reason) || !doc.is_object()) {
    Log::Error("i18n: table " + language + " is not a JSON object");
    return false;
  }
  std::unordered_map<std::string, std::string> table;
  for (const auto& [term, text] : doc.items()) {
    if (!text.is_string()) {
      Log::Error("i18n: table " + language + ": term " + term + " is not a string");
      return false;
    }
    table.emplace(term, text.get<std::string>());
  }
  // Table and language change together, and only after every term has passed. One bad term, such
  // as a number as the tenth entry, leaves the previous language fully in place.
  table_ = std::move(table);
  language_ = language;
  return true;
}

bool Localization::Load(const Resources& resources, const std::string& language) {
  const std::string name = "i18n/" + language + ".json";
  const auto text = resources.LoadText(name);
  if (!text) {
    Log::Error("i18n: cannot read " + name);
    return false;
  }
  return LoadFromText(*text, language);
}

std::string Localization::Get(std::string_view term) const {
  auto it = table_.find(std::string(term));
  return it == table_.end() ? std::string(term) : it->second;
}

}  // namespace engine
