#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// One "KEY=VALUE" of the command line: a setting of the edition's settings file replaced for one
// run.
using SettingOverride = std::pair<std::string, std::string>;

// Replaces settings in the text of a settings file. Each value is read by the type the setting
// has in the file: true or false, a number, a text taken as it stands, or a list given as a JSON
// array. False with one line in error for a key the file does not have or a value that is not of
// the setting's type; text is then unchanged.
bool ApplySettingOverrides(std::string& text, const std::vector<SettingOverride>& overrides,
                           std::string& error);

}  // namespace game
