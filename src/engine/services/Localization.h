#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Resources;

// Term to text in the current language. Tables are JSON objects of strings, one file per language
// under i18n/ ("i18n/English.json"). A term the table lacks shows as the term itself, so a
// missing translation is visible but never breaks a label.
class Localization {
 public:
  // Loads i18n/<language>.json from the resources. False (and the old table kept) when the file
  // is missing or is not an object of strings; the failure is logged.
  bool Load(const Resources& resources, const std::string& language);
  // Replaces the table from JSON text; false when it is not an object of strings.
  bool LoadFromText(std::string_view json, const std::string& language);

  const std::string& language() const { return language_; }
  std::string Get(std::string_view term) const;
  bool Has(std::string_view term) const { return table_.count(std::string(term)) != 0; }
  size_t size() const { return table_.size(); }

 private:
  std::string language_ = "English";
  std::unordered_map<std::string, std::string> table_;
};

}  // namespace engine
