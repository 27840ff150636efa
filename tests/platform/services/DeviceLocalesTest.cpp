// The desktop's locales read from the environment as gettext reads them.
#include "platform/services/DeviceLocales.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct EnvironmentCase {
  std::map<std::string, std::string> variables;
  std::vector<std::string> locales;
};

const EnvironmentCase kCases[] = {
    {{}, {}},
    {{{"LANG", "de_AT.UTF-8"}}, {"de_AT.UTF-8"}},
    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty is the locale.
    {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
    {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ja_JP.UTF-8"}},
     {"ja_JP.UTF-8"}},
    {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}, {"ru_RU.UTF-8"}},
    // LANGUAGE's list comes first, its empty items skipped.
    {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_BR:pt::en"}}, {"pt_BR", "pt", "en", "en_US.UTF-8"}},
    {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, {"en_US.UTF-8"}},
    // Under the C locale LANGUAGE says nothing, as gettext ignores it there.
    {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {"C.UTF-8"}},
    {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de"}}, {"C"}},
    {{{"LC_ALL", "POSIX"}, {"LANGUAGE", "ko"}}, {"POSIX"}},
    {{{"LANGUAGE", "ko"}}, {}},
};

TEST(DeviceLocalesTest, TheEnvironmentNamesTheLocalesAsGettextReadsThem) {
  for (const EnvironmentCase& c : kCases) {
    std::string shown;
    for (const auto& [k, v] : c.variables) {
      shown += k + "=" + v + " ";
    }
    const auto locales = platform::LocalesFromEnvironment([&c](const char* name) -> const char* {
      auto it = c.variables.find(name);
      return it == c.variables.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(locales, c.locales) << shown;
  }
}

}  // namespace
