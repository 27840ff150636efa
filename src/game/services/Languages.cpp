/*
 * Picks the text table to play in by trying a forced name, then the stored choice, then the
 * device's locales. Names and locales from outside are only matched against two constant tables,
 * and the views handed back point at literals, so they outlive the strings they were matched with.
 * A locale is lowercased and cut into parts before its language code is looked up, while table
 * names are compared exactly as they stand.
 */
#include "game/services/Languages.h"

#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace game {

namespace {

constexpr std::array<Language, 11> kLanguages{{
    {"English", "English"},
    {"German", "Deutsch"},
    {"French", "Français"},
    {"Spanish", "Español"},
    {"BrazilianPortuguese", "Português (Brasil)"},
    {"Italian", "Italiano"},
    {"Russian", "Русский"},
    {"Turkish", "Türkçe"},
    {"Japanese", "日本語"},
    {"Korean", "한국어"},
    {"SimplifiedChinese", "简体中文"},
}};

// ISO 639-1 code of each table's language; Chinese is told apart by its script below.
struct Code {
  std::string_view code;
  std::string_view table;
};
// Each table name must equal one in kLanguages letter for letter, because LanguageForLocales hands
// it out without asking FindLanguage. Codes are lower case, as WishOf lowers the tag first.
constexpr std::array<Code, 11> kCodes{{
    {"en", "English"},
    {"de", "German"},
    {"fr", "French"},
    {"es", "Spanish"},
    {"pt", "BrazilianPortuguese"},
    {"it", "Italian"},
    {"ru", "Russian"},
    {"tr", "Turkish"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"zh", "SimplifiedChinese"},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast is needed because tolower is undefined for negative values other than EOF, which
    // non-ASCII bytes become where char is signed.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool Letters(std::string_view s) {
  for (char c : s) {
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  // An empty part does not pass, so "-en", whose first part is empty, names no language.
  return !s.empty();
}

// What a locale says about the language it wants.
struct Wish {
  std::string_view table{};  // empty: none the game has
  bool weak = false;         // taken only when nothing later matches (traditional Chinese)
};

Wish WishOf(std::string_view locale) {
  // POSIX form: language[_territory][.codeset][@modifier]; the codeset and modifier say nothing
  // about the language (sr@latin names a script the game has no table for anyway).
  const size_t cut = locale.find_first_of(".@");
  // The parts below are views into tag, so it must stay alive and unchanged while they are used.
  // "pt_PT.UTF-8" becomes "pt_pt"; without a '.' or '@' cut is npos and the whole locale is taken.
  const std::string tag = Lower(locale.substr(0, cut));
  std::vector<std::string_view> parts;
  std::string_view rest = tag;
  while (!rest.empty()) {
    const size_t sep = rest.find_first_of("-_");
    parts.push_back(rest.substr(0, sep));
    // The last part must end the loop explicitly: npos + 1 wraps to 0, and rest would never get
    // shorter.
    rest = sep == std::string_view::npos ? std::string_view{} : rest.substr(sep + 1);
  }
  if (parts.empty() || !Letters(parts[0])) {
    return {};
  }
  std::string_view script;
  std::string_view region;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    if (p.size() == 1) {
      break;  // an extension ("-u-…") or private use ("-x-…"): no script or region after it
    }
    // A script counts only before the region, and the first of each wins: "zh-Hant-HK" gives
    // "hant" and "hk". Parts of other shapes are skipped, so "es-419" is still Spanish.
    if (p.size() == 4 && Letters(p) && script.empty() && region.empty()) {
      script = p;
    } else if (p.size() == 2 && Letters(p) && region.empty()) {
      region = p;
    }
  }
  for (const Code& c : kCodes) {
    if (parts[0] != c.code) {
      continue;
    }
    if (c.code == "zh") {
      // A written script outranks the region: "zh-TW" is weak, "zh-Hans-TW" is not.
      const bool traditional =
          script == "hant" ||
          (script.empty() && (region == "tw" || region == "hk" || region == "mo"));
      return {c.table, traditional};
    }
    return {c.table, false};
  }
  return {};
}

}  // namespace

std::span<const Language> Languages() {
  return kLanguages;
}

const Language* FindLanguage(std::string_view table) {
  for (const Language& l : kLanguages) {
    if (l.table == table) {
      return &l;
    }
  }
  return nullptr;
}

// A weak match is remembered while the search goes on: "zh-TW", "de-DE" gives German, but "zh-TW",
// "nl-NL" gives SimplifiedChinese.
std::string_view LanguageForLocales(std::span<const std::string> locales) {
  std::string_view fallback;
  for (const std::string& locale : locales) {
    const Wish wish = WishOf(locale);
    if (wish.table.empty()) {
      continue;
    }
    if (!wish.weak) {
      return wish.table;
    }
    if (fallback.empty()) {
      fallback = wish.table;
    }
  }
  return fallback.empty() ? kDefaultLanguage : fallback;
}

std::optional<std::string_view> StoredLanguage(const engine::KeyValueStore& store) {
  // Asked first so that a player who never chose causes no error in the log; only a key with an
  // unusable value does.
  if (!store.HasKey(kLanguageKey)) {
    return std::nullopt;
  }
  const std::string* stored = store.FindString(kLanguageKey);
  const Language* language = stored != nullptr ? FindLanguage(*stored) : nullptr;
  if (language == nullptr) {
    engine::Log::Error(std::string("i18n: the stored language ") +
                       (stored != nullptr ? "\"" + *stored + "\"" : "(a number)") +
                       " names no table; the device's language is used");
    return std::nullopt;
  }
  // The view comes from kLanguages and not from the stored string, so it stays valid when the
  // store changes that string.
  return language->table;
}

void StoreLanguage(engine::KeyValueStore& store, std::string_view table) {
  // An unknown name leaves the earlier choice in place.
  if (FindLanguage(table) != nullptr) {
    store.SetString(kLanguageKey, std::string(table));
  }
}

std::string_view ResolveLanguage(std::optional<std::string_view> forced,
                                 const engine::KeyValueStore& store,
                                 std::span<const std::string> deviceLocales) {
  if (forced) {
    // An unknown forced name is passed over without a message, and the stored choice is tried
    // next.
    if (const Language* language = FindLanguage(*forced)) {
      return language->table;
    }
  }
  if (const std::optional<std::string_view> stored = StoredLanguage(store)) {
    return *stored;
  }
  return LanguageForLocales(deviceLocales);
}

}  // namespace game
