/*
 * Turns the configured list of commodity names into checked Commodity objects that stay in memory
 * for lookup. Load builds a path for each name, reads its text and hands it to ParseCommodity,
 * which refuses unknown keys and then pulls the fields out through a small reader. The first
 * problem stops the work, and results are moved to the caller or into the catalogue only after
 * every check has passed.
 */
#include "game/shops/CommodityCatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/ControlBytes.h"
#include "engine/json/StrictJson.h"

#include "engine/services/Resources.h"
#include "game/services/CEnumUtils.h"

namespace game {

namespace {

using Json = nlohmann::json;

// The closed list of accepted keys: a new field has to be added here as well as read in
// ParseCommodity, or files that hold it are refused.
constexpr const char* kFields[] = {"type",  "icon", "title_key", "description_key",
                                   "price", "value"};

// Borrows the document, prefix and error string, so it must not outlive them. Each failed check
// writes the message and returns false, which lets the caller chain reads with || and keep the
// first message.
struct FieldReader {
  const Json& doc;
  const std::string& prefix;
  std::string& error;

  bool Fail(std::string_view field, std::string_view what) {
    error = prefix + "field \"" + std::string(field) + "\" " + std::string(what);
    return false;
  }

  const Json* Field(const char* field) {
    auto it = doc.find(field);
    if (it == doc.end()) {
      Fail(field, "is missing");
      return nullptr;
    }
    return &*it;
  }

  bool Text(const char* field, std::string& out, bool allowEmpty) {
    const Json* v = Field(field);
    if (!v) {
      return false;
    }
    if (!v->is_string()) {
      return Fail(field, "must be a string");
    }
    out = v->get<std::string>();
    if (!allowEmpty && out.empty()) {
      return Fail(field, "must not be empty");
    }
    return true;
  }

  bool Number(const char* field, double& out) {
    const Json* v = Field(field);
    if (!v) {
      return false;
    }
    if (!v->is_number()) {
      return Fail(field, "must be a number");
    }
    out = v->get<double>();
    if (!std::isfinite(out)) {
      return Fail(field, "must be finite");
    }
    return true;
  }
};

}  // namespace

bool ParseCommodity(std::string_view text, std::string_view fileName, std::string name,
                    Commodity& out, std::string& error) {
  const engine::EscapeOnExit oneLine(error);
  const std::string prefix = "commodity: " + std::string(fileName) + ": ";
  Json doc;
  if (!engine::ParseStrictJsonOf(text, engine::JsonKind::Object, "must hold one JSON object", doc,
                                 error)) {
    error = prefix + error;
    return false;
  }
  // Runs before the fields are read, so a misspelt "prise" is reported by that name and not as a
  // missing "price".
  for (const auto& [key, value] : doc.items()) {
    if (std::find(std::begin(kFields), std::end(kFields), key) == std::end(kFields)) {
      error = prefix + "field \"" + key + "\" is not a commodity field";
      return false;
    }
  }
  FieldReader r{doc, prefix, error};
  Commodity c;
  c.name = std::move(name);
  std::string typeName;
  if (!r.Text("type", typeName, false)) {
    return false;
  }
  if (!CEnumUtils::TryParse(typeName, c.type)) {
    return r.Fail("type", "must name a commodity kind (\"" + typeName + "\" is none)");
  }
  double price = 0.0;
  // Only icon may be an empty string, though its key must still be present.
  if (!r.Text("icon", c.icon, true) || !r.Text("title_key", c.title_key, false) ||
      !r.Text("description_key", c.description_key, false) || !r.Number("price", price) ||
      !r.Number("value", c.value)) {
    return false;
  }
  // Checked while still a double, because converting a number beyond the float range is undefined;
  // 1e39, for example, is refused here.
  if (price < 0.0 || price > static_cast<double>(std::numeric_limits<float>::max())) {
    return r.Fail("price", "must be at least 0 and fit a float");
  }
  c.price = static_cast<float>(price);
  // The advert kinds skip this test, so their value may be 0 or negative.
  if (IsSoldForCoins(c.type) && c.value <= 0.0) {
    return r.Fail("value", "must be greater than 0");
  }
  // The one place that writes out, so a failed parse leaves the caller's object untouched.
  out = std::move(c);
  return true;
}

bool CommodityCatalog::Load(const engine::Resources& resources,
                            const std::vector<std::string>& names, std::string& error) {
  // Collected apart from commodities_, so a bad file halfway through the list leaves the old
  // catalogue whole.
  std::vector<Commodity> loaded;
  loaded.reserve(names.size());
  for (const std::string& name : names) {
    const std::string file = "config/commodities/" + name + ".json";
    if (!engine::Resources::IsSafeName(file)) {
      error = "commodity: \"" + name + "\" is not a usable commodity name";
      return false;
    }
    const auto text = resources.LoadText(file);
    if (!text) {
      error = "commodity: cannot read " + file;
      return false;
    }
    Commodity c;
    if (!ParseCommodity(*text, file, name, c, error)) {
      return false;
    }
    loaded.push_back(std::move(c));
  }
  // none_of is true for an empty range, so an empty list of names is refused here too.
  if (std::none_of(loaded.begin(), loaded.end(),
                   [](const Commodity& c) { return IsSoldForCoins(c.type); })) {
    error = "commodity: field \"commodities\" holds no multiplier or time warp for coins";
    return false;
  }
  // Replaces the old vector: pointers that Find gave out before this call do not survive it.
  commodities_ = std::move(loaded);
  return true;
}

const Commodity* CommodityCatalog::Find(CommodityType type) const {
  for (const Commodity& c : commodities_) {
    if (c.type == type) {
      return &c;
    }
  }
  return nullptr;
}

}  // namespace game
