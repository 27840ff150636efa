/*
 * Turns the text of a settings file into a GameConfig, all or nothing. The text is parsed and its
 * keys are checked against the known names, then Reader fills a local GameConfig field by field,
 * and the upper limits are tested last. The first failure ends the work, so error describes a
 * single problem. The caller's object is assigned only after every check has passed, so a failed
 * call leaves it as it was.
 */
#include "game/core/GameConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/ControlBytes.h"
#include "engine/json/StrictJson.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Reads typed fields out of one parsed object. A read that fails has already written error and
// returns false, so reads can be chained with && and the first message survives. It holds
// references to the document and the error string, which must outlive it.
struct Reader {
  const Json& doc;
  std::string prefix;  // "file: "
  std::string& error;

  // Returns false so that a caller can report and give up in one statement.
  bool Fail(const std::string& field, const std::string& what) {
    error = prefix + "field \"" + field + "\" " + what;
    return false;
  }

  // A null pointer means the field is absent and error is already set. A field present with the
  // JSON value null is returned, and the caller's type check rejects it.
  const Json* Field(const std::string& name) {
    auto it = doc.find(name);
    if (it == doc.end()) {
      Fail(name, "is missing");
      return nullptr;
    }
    return &*it;
  }

  // positive decides whether 0 is accepted; negative numbers are refused either way. out is
  // written before the last check, so it may be changed although the read fails.
  bool Float(const std::string& name, float& out, bool positive) {
    const Json* v = Field(name);
    if (!v) {
      return false;
    }
    if (!v->is_number()) {
      return Fail(name, "must be a number");
    }
    const double d = v->get<double>();
    // Finiteness needs its own test: comparisons with NaN are false, so NaN would slip through the
    // range tests.
    if (!std::isfinite(d) || d < 0.0 || (positive && d <= 0.0)) {
      return Fail(name, positive ? "must be greater than 0" : "must not be negative");
    }
    // Settings are floats: a larger number does not convert, and a tiny one becomes 0.
    if (d > static_cast<double>(std::numeric_limits<float>::max())) {
      return Fail(name, "is too large");
    }
    out = static_cast<float>(d);
    // Tested again after narrowing: 1e-60 is above 0 as a double but becomes 0 as a float.
    if (positive && out <= 0.0f) {
      return Fail(name, "must be greater than 0");
    }
    return true;
  }

  // Nothing is converted: 0, 1 and "true" in quotes are refused.
  bool Bool(const std::string& name, bool& out) {
    const Json* v = Field(name);
    if (!v) {
      return false;
    }
    if (!v->is_boolean()) {
      return Fail(name, "must be true or false");
    }
    out = v->get<bool>();
    return true;
  }

  // An empty string is accepted; a caller that needs more must check it, as is done for cheatCode.
  bool String(const std::string& name, std::string& out) {
    const Json* v = Field(name);
    if (!v) {
      return false;
    }
    if (!v->is_string()) {
      return Fail(name, "must be a string");
    }
    out = v->get<std::string>();
    return true;
  }

  // An empty list is accepted, and order and duplicates are kept. After a bad item, out holds the
  // names before it.
  bool Names(const std::string& name, std::vector<std::string>& out) {
    const Json* v = Field(name);
    if (!v) {
      return false;
    }
    if (!v->is_array()) {
      return Fail(name, "must be a list of names");
    }
    out.clear();
    for (const Json& item : *v) {
      // The type test must come first, since get<std::string>() throws on an item that is not a
      // string.
      if (!item.is_string() || item.get<std::string>().empty()) {
        return Fail(name, "must hold only non-empty names");
      }
      out.push_back(item.get<std::string>());
    }
    return true;
  }
};

}  // namespace

bool ParseGameConfig(std::string_view text, std::string_view fileName, GameConfig& out,
                     std::string& error) {
  // Declared before the other locals, so it is destroyed after them on every return path, when
  // error has its final text.
  const engine::EscapeOnExit oneLine(error);
  const std::string prefix = "config: " + std::string(fileName) + ": ";
  Json doc;
  if (!engine::ParseStrictJsonOf(text, engine::JsonKind::Object, "must hold one JSON object", doc,
                                 error)) {
    // The parser's message lacks the file name, so it is added here; Reader::Fail adds it by
    // itself.
    error = prefix + error;
    return false;
  }
  // Must agree with the reads below. A setting missing from this list makes every file that has it
  // fail; one listed but not read would be accepted and silently keep its default.
  static const char* const kKnown[] = {"profitPeriod",
                                       "chestFillTime",
                                       "noChestFill",
                                       "chestBoostOnClick",
                                       "adsEnabled",
                                       "interstitialAdUnitId_And",
                                       "bannerAdUnitId_And",
                                       "rewardedAdUnitId_And",
                                       "SdkKey",
                                       "commodities",
                                       "elementForAdRechargeTime",
                                       "analyticsEnabled",
                                       "crossPromoEnable",
                                       "serverURL",
                                       "cheatCode",
                                       "adInterstitialSeconds",
                                       "adRewardedSeconds",
                                       "adLoadSeconds",
                                       "adFillRate",
                                       "adLoadFailureRate",
                                       "adDisplayFailureRate",
                                       "privacyPolicyURL",
                                       "termsOfServiceURL"};
  // Done before the reads, so a misspelt "adsEnable" is reported under that spelling and not as a
  // missing "adsEnabled".
  for (const auto& [key, value] : doc.items()) {
    if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
      error = prefix + "field \"" + key + "\" is not a setting";
      return false;
    }
  }
  GameConfig c;
  Reader r{doc, prefix, error};
  // The && chain stops at the first failing read, so its order decides which of several bad fields
  // is reported.
  const bool ok =
      r.Float("profitPeriod", c.profitPeriod, true) &&
      r.Float("chestFillTime", c.chestFillTime, true) && r.Bool("noChestFill", c.noChestFill) &&
      r.Float("chestBoostOnClick", c.chestBoostOnClick, true) &&
      r.Bool("adsEnabled", c.adsEnabled) &&
      r.String("interstitialAdUnitId_And", c.interstitialAdUnitId_And) &&
      r.String("bannerAdUnitId_And", c.bannerAdUnitId_And) &&
      r.String("rewardedAdUnitId_And", c.rewardedAdUnitId_And) && r.String("SdkKey", c.SdkKey) &&
      r.Names("commodities", c.commodities) &&
      r.Float("elementForAdRechargeTime", c.elementForAdRechargeTime, true) &&
      r.Bool("analyticsEnabled", c.analyticsEnabled) &&
      r.Bool("crossPromoEnable", c.crossPromoEnable) && r.String("serverURL", c.serverURL) &&
      r.Float("adInterstitialSeconds", c.adInterstitialSeconds, true) &&
      r.Float("adRewardedSeconds", c.adRewardedSeconds, true) &&
      r.Float("adLoadSeconds", c.adLoadSeconds, false) &&
      r.Float("adFillRate", c.adFillRate, false) &&
      r.Float("adLoadFailureRate", c.adLoadFailureRate, false) &&
      r.Float("adDisplayFailureRate", c.adDisplayFailureRate, false) &&
      r.String("privacyPolicyURL", c.privacyPolicyURL) &&
      r.String("termsOfServiceURL", c.termsOfServiceURL);
  if (!ok) {
    return false;
  }
  // The read above already required more than 0, so the accepted range is above 0 up to and
  // including 1.
  if (c.chestBoostOnClick > 1.0f) {
    return r.Fail("chestBoostOnClick", "must be at most 1");
  }
  // Presence is tested first because String treats an absent field as an error; without the field
  // the default of GameConfig stays.
  if (doc.contains("cheatCode") && !r.String("cheatCode", c.cheatCode)) {
    return false;
  }
  // Applies to the default as well. "2121212" fails on its length, "21212124" on the 4.
  if (c.cheatCode.size() != 8 || c.cheatCode.find_first_not_of("123") != std::string::npos) {
    return r.Fail("cheatCode", "must be eight of the hidden buttons' codes 1, 2 and 3");
  }
  // These were read with positive false, so 0 and 1 are both valid. Each rate is limited by
  // itself; their sum is not checked.
  for (const auto& [name, rate] : {std::pair<const char*, float>{"adFillRate", c.adFillRate},
                                   {"adLoadFailureRate", c.adLoadFailureRate},
                                   {"adDisplayFailureRate", c.adDisplayFailureRate}}) {
    if (rate > 1.0f) {
      return r.Fail(name, "must be at most 1");
    }
  }
  out = std::move(c);
  return true;
}

}  // namespace game
