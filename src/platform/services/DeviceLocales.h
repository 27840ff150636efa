#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The desktop's preferred locales for messages, the most preferred first, as POSIX names
// ("de_AT.UTF-8") or BCP 47 tags ("de-AT"); the game maps them to a table.

// The locales the environment names, as gettext reads them: the first set of LC_ALL,
// LC_MESSAGES and LANG is the locale; unless it is the C locale ("C", "C.UTF-8", "POSIX"),
// LANGUAGE's colon-separated list comes before it. Empty when none is set. getenv answers null
// for a variable that is not set.
std::vector<std::string> LocalesFromEnvironment(
    const std::function<const char*(const char*)>& getenv);

// The process environment's locales (above), or, when it names none, the ones SDL finds in the
// system's settings.
std::vector<std::string> DesktopLocales();

}  // namespace platform
