#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace game {

// A language the game ships a text table for.
struct Language {
  // The table's name: its texts are i18n/<table>.json, and the stored choice is this name.
  std::string_view table;
  // The name its own speakers give it ("Deutsch", "日本語"): what the language list shows, in
  // every language, so a player who cannot read the current one still finds theirs.
  std::string_view nativeName;
};

// The table every other one is checked against, and what a device the game cannot serve gets.
inline constexpr std::string_view kDefaultLanguage = "English";

// Every language, in the order the options list them.
std::span<const Language> Languages();
// The language whose table is called table; null for any other name (letter case counts).
const Language* FindLanguage(std::string_view table);

// The table for a device's preferred locales, the most preferred first, in BCP 47 ("pt-BR",
// "zh-Hans-CN") or POSIX form ("pt_PT.UTF-8", "sr_RS@latin"): the first locale whose language the
// game has. Every Portuguese goes to the Brazilian table, the only Portuguese there is. Chinese in
// the traditional script (zh-Hant, or zh-TW, zh-HK, zh-MO without a script) is only a fallback:
// a later locale the game has is taken before it, and without one the simplified table is the
// closest there is. Locales the game has no table for ("C", "POSIX", "nl-NL") are passed over;
// English when none is left.
std::string_view LanguageForLocales(std::span<const std::string> locales);

// The player's choice in the options, stored as the table's name. It wins over the device.
inline constexpr const char* kLanguageKey = "language";
// The stored choice; none when there is none, or when the key holds something that names no
// table (an integer, an unknown name), which then counts as no choice.
std::optional<std::string_view> StoredLanguage(const engine::KeyValueStore& store);
// Stores the choice of a table FindLanguage knows.
void StoreLanguage(engine::KeyValueStore& store, std::string_view table);

// The table the game plays in: forced (--language, for tests and screenshots) when given, else
// the stored choice, else the device's locales' language.
std::string_view ResolveLanguage(std::optional<std::string_view> forced,
                                 const engine::KeyValueStore& store,
                                 std::span<const std::string> deviceLocales);

}  // namespace game
