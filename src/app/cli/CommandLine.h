#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Insets of the simulated safe area, in pixels from each screen edge.
struct SafeAreaInsets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// What the player or a tool asked for on the command line.
struct CommandLine {
  std::string edition = "lumenta";
  std::string dataDir{};  // empty: the default folder of the edition
  int scene = 0;          // 0 the main menu, 1 the game
  // The window size; absent means the remembered one, or 540 x 960 on a first run.
  std::optional<int> windowWidth{};
  std::optional<int> windowHeight{};
  std::optional<SafeAreaInsets> safeArea{};
  bool headless = false;
  std::optional<std::string> script{};  // file of driver steps
  // --live: the script plays on the stored progress at the window's pace (see UsageText).
  bool live = false;
  std::optional<uint32_t> seed{};
  std::optional<std::string> clock{};  // ISO-8601 start of the local clock (headless only)
  bool dumpStore = false;
  std::optional<std::string> importStore{};  // file to import
  // --set KEY=VALUE, in the order given: settings of the edition replaced for this run.
  std::vector<std::pair<std::string, std::string>> settings{};
  std::optional<std::string> exportArt{};  // folder to write the edition's art atlas into
  // --language NAME: play in that table (a name of assets/i18n) over the choice and the device.
  std::optional<std::string> language{};
  // --locales LIST: the device's preferred locales, in place of what the system says.
  std::optional<std::vector<std::string>> locales{};
  bool version = false;
  bool help = false;
  bool verbose = false;  // the engine log on the terminal too
  // --simulate DAYS or --minutes M: the balance lab (src/app/sim) plays that much game time.
  std::optional<double> simulateDays{};
  std::optional<double> simulateMinutes{};
  std::string player = "casual";   // --player active|casual|idle
  bool videos = true;              // --videos yes|no
  std::string out = "simulation";  // --out DIR
};

// Parses argv strictly. False with one line in error for an unknown option, a missing or bad
// value, a repeated option or options that do not go together.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// The usage text printed by --help.
std::string UsageText();

// $XDG_DATA_HOME/mergegame/<edition>, else ~/.local/share/mergegame/<edition>; empty when neither
// variable is set.
std::string DefaultDataDir(const std::string& edition);

}  // namespace app
