#pragma once

#include <optional>
#include <string>
#include <vector>

// What the player or a tool asked for on the command line.
struct CommandLine {
  std::string edition = "lumenta";
  std::string dataDir;  // empty: the default folder of the edition
  bool dumpStore = false;
  std::optional<std::string> importStore;  // file to import
  bool version = false;
  bool help = false;
};

// Parses argv strictly. False with one line in error for an unknown option, a missing or bad
// value, or a repeated option.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The usage text printed by --help.
std::string UsageText();

// $XDG_DATA_HOME/mergegame/<edition>, else ~/.local/share/mergegame/<edition>; empty when neither
// variable is set.
std::string DefaultDataDir(const std::string& edition);
