/*
 * Turns argument strings into a CommandLine, checking each value as it is read and the
 * combinations of options after the last one. Values gather in a local copy that replaces the
 * caller's only when every test has passed, so a failed parse leaves the caller's as it was and
 * puts one line in error. The number helpers refuse a text as a whole instead of taking a valid
 * beginning. The usage text and the default data folder stand apart from the parse.
 */
#include "app/cli/CommandLine.h"

#include <cstdlib>
#include <set>

#include "engine/services/Clock.h"
#include "game/services/Languages.h"

namespace app {

namespace {

// The exact names --edition accepts. The error message and the usage text spell them out on their
// own, so a new edition has to be added there as well.
const char* const kEditions[] = {"lumenta", "brimvale"};
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
// Far below 2^24, up to which a float holds every whole number, so the insets convert to float
// without rounding.
constexpr uint64_t kMaxInsetPixels = 100000;

// A whole decimal number without sign, spaces or leading '+'; false when it is not one or is
// above max.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& out) {
  // The largest 64-bit value has 20 digits. Longer text is refused even when the extra digits are
  // leading zeros.
  if (text.empty() || text.size() > 20) {
    return false;
  }
  uint64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') {
      return false;
    }
    const uint64_t digit = static_cast<uint64_t>(ch - '0');
    // Tests before multiplying, so value can neither wrap nor pass max. With max 16384 and value
    // 1638, a next digit 4 gives (16384 - 4) / 10 = 1638 and is taken, while 5 gives 1637 and is
    // refused. The subtraction needs max to be at least 9, which holds for the limits used here.
    if (value > (max - digit) / 10) {
      return false;
    }
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

// Splits text at every separator; empty parts are kept so that "1,,2" is refused by the caller.
std::vector<std::string> Split(const std::string& text, char separator) {
  // Starts with one empty part, so the result is never empty: n separators give n + 1 parts, and
  // an empty text gives one empty part.
  std::vector<std::string> parts(1);
  for (char ch : text) {
    if (ch == separator) {
      parts.emplace_back();
    } else {
      parts.back().push_back(ch);
    }
  }
  return parts;
}

bool ParseWindow(const std::string& text, CommandLine& c, std::string& error) {
  std::vector<std::string> parts = Split(text, 'x');
  uint64_t w = 0;
  uint64_t h = 0;
  // The count is tested first, so both parts exist when they are read. ParseUnsigned enforces the
  // upper limit and refuses the empty part of "540x"; the lower limit is tested here. Only a small
  // x separates the sides.
  if (parts.size() != 2 || !ParseUnsigned(parts[0], kMaxWindowSide, w) ||
      !ParseUnsigned(parts[1], kMaxWindowSide, h) || w < kMinWindowSide || h < kMinWindowSide) {
    error = "--window needs WIDTHxHEIGHT in pixels, each " + std::to_string(kMinWindowSide) +
            " to " + std::to_string(kMaxWindowSide) + " (e.g. 540x960), got \"" + text + "\"";
    return false;
  }
  c.windowWidth = static_cast<int>(w);
  c.windowHeight = static_cast<int>(h);
  return true;
}

bool ParseSafeArea(const std::string& text, CommandLine& c, std::string& error) {
  std::vector<std::string> parts = Split(text, ',');
  uint64_t v[4]{};
  bool ok = parts.size() == 4;
  // ok is also the loop's condition: with a wrong number of parts no part is read, and the first
  // bad inset ends the loop.
  for (size_t i = 0; ok && i < 4; ++i) {
    ok = ParseUnsigned(parts[i], kMaxInsetPixels, v[i]);
  }
  if (!ok) {
    error =
        "--safe-area needs four whole pixel insets LEFT,TOP,RIGHT,BOTTOM (e.g. 0,44,0,34), "
        "got \"" +
        text + "\"";
    return false;
  }
  c.safeArea = SafeAreaInsets{static_cast<float>(v[0]), static_cast<float>(v[1]),
                              static_cast<float>(v[2]), static_cast<float>(v[3])};
  return true;
}

}  // namespace

// args must not hold the program's name, since its first entry is already read as an option.
// Options may come in any order, because the rules about combinations wait until the loop has
// ended.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  CommandLine c;
  std::set<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Records each long option and refuses its second use, except --set, which may repeat. The
    // short -h has no double dash, so it is neither recorded nor refused when repeated. The record
    // also serves the --simulate rule after the loop.
    if (arg.rfind("--", 0) == 0 && arg != "--set" && !seen.insert(arg).second) {
      error = "option " + arg + " is given twice";
      return false;
    }
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. arg stays bound to the option itself, so later messages still name it. An empty
    // argument counts as missing, but one that starts with dashes is taken as the value: in
    // "--script --live" the file is "--live".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--version") {
      c.version = true;
    } else if (arg == "--help" || arg == "-h") {
      c.help = true;
    } else if (arg == "--verbose") {
      c.verbose = true;
    } else if (arg == "--dump-store") {
      c.dumpStore = true;
    } else if (arg == "--headless") {
      c.headless = true;
    } else if (arg == "--live") {
      c.live = true;
    } else if (arg == "--import-store") {
      if (!value(text)) {
        return false;
      }
      c.importStore = text;
    } else if (arg == "--export-art") {
      if (!value(text)) {
        return false;
      }
      c.exportArt = text;
    } else if (arg == "--script") {
      if (!value(text)) {
        return false;
      }
      c.script = text;
    } else if (arg == "--data-dir") {
      if (!value(c.dataDir)) {
        return false;
      }
    } else if (arg == "--edition") {
      if (!value(c.edition)) {
        return false;
      }
      bool known = false;
      for (const char* e : kEditions) {
        known = known || c.edition == e;
      }
      if (!known) {
        error = "unknown edition \"" + c.edition + "\" (lumenta or brimvale)";
        return false;
      }
    } else if (arg == "--scene") {
      if (!value(text)) {
        return false;
      }
      // Compared as text, so other spellings of the same number, such as "01", are refused.
      if (text != "0" && text != "1") {
        error = "--scene is 0 (main menu) or 1 (game), got \"" + text + "\"";
        return false;
      }
      c.scene = text == "1" ? 1 : 0;
    } else if (arg == "--window") {
      if (!value(text) || !ParseWindow(text, c, error)) {
        return false;
      }
    } else if (arg == "--safe-area") {
      if (!value(text) || !ParseSafeArea(text, c, error)) {
        return false;
      }
    } else if (arg == "--seed") {
      uint64_t seed = 0;
      if (!value(text)) {
        return false;
      }
      // The limit passed here makes the cast to 32 bits below lossless.
      if (!ParseUnsigned(text, UINT32_MAX, seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, got \"" + text + "\"";
        return false;
      }
      c.seed = static_cast<uint32_t>(seed);
    } else if (arg == "--set") {
      if (!value(text)) {
        return false;
      }
      const size_t eq = text.find('=');
      // The first equals sign divides the text: "a=b=c" gives key "a" and value "b=c", "a=" gives
      // an empty value, and "=b" is refused. Whether the key names a real setting is not tested
      // here, and repeated keys are all kept in the order given.
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE (e.g. crossPromoEnable=true), got \"" + text + "\"";
        return false;
      }
      c.settings.emplace_back(text.substr(0, eq), text.substr(eq + 1));
    } else if (arg == "--simulate" || arg == "--minutes") {
      if (!value(text)) {
        return false;
      }
      char* end = nullptr;
      // end shows where reading stopped: at the start when there was no number, before the end
      // when something follows, as in "30d". Writing the test as !(amount > 0.0) also refuses NaN,
      // which compares false with everything, and infinity fails the upper bound. That bound is
      // the same span in both units: 36500 days are 52560000 minutes.
      const double amount = std::strtod(text.c_str(), &end);
      // A decimal amount of game time; the upper bound keeps the game's clock in range.
      if (end == text.c_str() || *end != '\0' || !(amount > 0.0) ||
          amount > (arg == "--simulate" ? 36500.0 : 36500.0 * 1440.0)) {
        error = arg + " needs a positive amount of game time (" +
                (arg == "--simulate" ? "days, e.g. 30 or 0.5" : "minutes, e.g. 60") + "), got \"" +
                text + "\"";
        return false;
      }
      (arg == "--simulate" ? c.simulateDays : c.simulateMinutes) = amount;
    } else if (arg == "--player") {
      if (!value(c.player)) {
        return false;
      }
      if (c.player != "active" && c.player != "casual" && c.player != "idle") {
        error = "--player is active, casual or idle, got \"" + c.player + "\"";
        return false;
      }
    } else if (arg == "--videos") {
      if (!value(text)) {
        return false;
      }
      if (text != "yes" && text != "no") {
        error = "--videos is yes or no, got \"" + text + "\"";
        return false;
      }
      c.videos = text == "yes";
    } else if (arg == "--out") {
      if (!value(c.out)) {
        return false;
      }
    } else if (arg == "--language") {
      if (!value(text)) {
        return false;
      }
      if (!game::FindLanguage(text)) {
        std::string names;
        // The message takes its names from the language table and so follows it; the usage text
        // lists them by hand.
        for (const game::Language& l : game::Languages()) {
          names += (names.empty() ? "" : ", ") + std::string(l.table);
        }
        error = "unknown language \"" + text + "\" (" + names + ")";
        return false;
      }
      c.language = text;
    } else if (arg == "--locales") {
      // Does not go through value, which would refuse an empty argument; here only a missing one
      // is an error.
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      // The page passes navigator.languages as it is, which may be empty: no locale then.
      text = args[++i];
      std::vector<std::string> locales;
      // Empty parts are dropped here, unlike in --window and --safe-area: "de-AT,,en" gives two
      // locales in their order, and an empty text none. The list from Split lives until the loop
      // ends, so its parts can be moved out.
      for (std::string& part : Split(text, ',')) {
        if (!part.empty()) {
          locales.push_back(std::move(part));
        }
      }
      c.locales = std::move(locales);
    } else if (arg == "--clock") {
      if (!value(text)) {
        return false;
      }
      // Serves only to test the text; what is kept is the text, not the parsed moment.
      engine::Clock::TimePoint at{};
      if (!engine::ParseIso8601(text.c_str(), at)) {
        error =
            "--clock needs an ISO-8601 moment from 1677-09-22 to 2262-04-10 such as "
            "2026-03-01T09:30:00Z, got \"" +
            text + "\"";
        return false;
      }
      c.clock = text;
    } else {
      error = "unknown option \"" + arg + "\" (see --help)";
      return false;
    }
  }
  // From here on the options are judged together, and the first broken rule gives the message.
  if (c.dumpStore && c.importStore) {
    error = "--dump-store and --import-store cannot be used together";
    return false;
  }
  // At most one of the two store options is set by now, so the message names the one that was
  // given.
  if ((c.dumpStore || c.importStore) && c.script) {
    error = std::string(c.dumpStore ? "--dump-store" : "--import-store") +
            " cannot be used with --script";
    return false;
  }
  if (c.exportArt && (c.dumpStore || c.importStore || c.script)) {
    error = "--export-art cannot be used with --dump-store, --import-store or --script";
    return false;
  }
  // --live changes how a headless script plays, so it needs both of the other options.
  if (c.live && (!c.headless || !c.script)) {
    error = "--live plays a script headless (add --headless --script FILE)";
    return false;
  }
  const bool simulating = c.simulateDays || c.simulateMinutes;
  // Earlier rules still speak first: "--simulate 30 --live" fails at the --live rule, because
  // --headless is absent.
  if (simulating && (c.script || c.dumpStore || c.importStore || c.exportArt || c.live ||
                     c.headless || c.clock)) {
    error =
        "--simulate plays on its own (no --script, --headless, --live, --clock, --dump-store, "
        "--import-store or --export-art)";
    return false;
  }
  // Asks the record of given options instead of the values, so "--player casual" is refused
  // without a simulation even though casual is the default. --seed and --edition are not listed
  // because ordinary runs take them too.
  if (!simulating && (seen.count("--player") || seen.count("--videos") || seen.count("--out"))) {
    error = "--player, --videos and --out belong to --simulate DAYS (or --minutes M)";
    return false;
  }
  // These are two different options, so the test for repeated ones lets them through together.
  if (c.simulateDays && c.simulateMinutes) {
    error = "--simulate DAYS and --minutes M say the same thing: give one";
    return false;
  }
  if (c.clock && !c.headless) {
    error = "--clock is for headless runs only (add --headless)";
    return false;
  }
  out = std::move(c);
  return true;
}

// Neighbouring literals join into one string, so only \n ends a printed line, and a long line may
// be split over two literals. Nothing ties this text to the parser: a changed option, default or
// limit has to be changed here as well.
std::string UsageText() {
  return "usage: mergegame [options]\n"
         "  --edition lumenta|brimvale  edition to play (default lumenta)\n"
         "  --data-dir DIR              folder of progress.db and the logs\n"
         "                              (default $XDG_DATA_HOME/mergegame/<edition>)\n"
         "  --scene 0|1                 start in the main menu (0, default) or the game (1)\n"
         "  --window WxH                initial window size in pixels (default 540x960)\n"
         "  --safe-area L,T,R,B         simulated safe-area insets in pixels\n"
         "  --headless                  no window; with --script, run the script and exit\n"
         "  --script FILE               follow the JSON array of driver steps in FILE\n"
         "  --live                      with --headless --script: play on the stored progress\n"
         "                              itself (not a copy), each frame taking its 1/60 s of\n"
         "                              real time, committing as the window does; a tap or drag\n"
         "                              that cannot be done is reported and skipped\n"
         "  --seed N                    seed of the game's random source\n"
         "  --clock ISO-8601            headless only: the local clock starts at this moment\n"
         "  --dump-store                print every stored key as one JSON object and exit\n"
         "  --export-art DIR            write the edition's art atlas (atlas.png, atlas.json) to "
         "DIR\n"
         "                              and exit\n"
         "  --import-store FILE         replace the stored progress with the JSON object in FILE\n"
         "  --set KEY=VALUE             override one setting of the edition's settings file for\n"
         "                              this run (repeatable; e.g. --set crossPromoEnable=true)\n"
         "  --simulate DAYS             the balance lab: a bot plays DAYS of game time (a "
         "decimal)\n"
         "                              headless, fast, and writes timeline.csv, events.jsonl,\n"
         "                              report.md and pacing.png into --out DIR (default\n"
         "                              ./simulation); with --player active|casual|idle\n"
         "                              (default casual), --videos yes|no (default yes),\n"
         "                              --edition and --seed N (default 1)\n"
         "  --minutes M                 the same for M minutes of game time (the first hour:\n"
         "                              --minutes 60 --player active)\n"
         "  --language NAME             play in that language (English, German, French, Spanish,\n"
         "                              BrazilianPortuguese, Italian, Russian, Turkish, Japanese,\n"
         "                              Korean, SimplifiedChinese) over the one chosen in the\n"
         "                              options and the system's, until one is chosen\n"
         "  --locales LIST              the preferred locales, comma-separated (de-AT,en-US), in\n"
         "                              place of the system's (LANGUAGE, LC_ALL, LC_MESSAGES, "
         "LANG)\n"
         "  --verbose                   the engine log on the terminal too (it is always in\n"
         "                              mergegame.log in the data folder)\n"
         "  --version                   print the version label and exit\n"
         "  --help                      print this text and exit\n"
         "\n"
         "How to play:\n"
         "  Tap (click) the chest button to drop a chest on the field; it also fills by itself.\n"
         "  Tap a chest or a box on the field to unpack the element inside.\n"
         "  Drag an element onto an equal one to merge them into the next rank; drag onto a\n"
         "  different one to swap them, or off the field to destroy it.\n"
         "  Elements earn crystals over time; spend them in the shop on new elements and cells.\n"
         "  Mouse or touch: tap and drag. Keyboard: arrows move between buttons, Enter presses,\n"
         "  Escape goes back (closes a dialog). Controller: D-pad moves, A presses, B goes back.\n";
}

// Only builds the path and creates nothing; the edition is its last part, which keeps each
// edition's progress apart. XDG_DATA_HOME counts only as an absolute path, and a relative or empty
// one falls through to HOME. With XDG_DATA_HOME=/data, lumenta gets /data/mergegame/lumenta.
std::string DefaultDataDir(const std::string& edition) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return std::string(xdg) + "/mergegame/" + edition;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/mergegame/" + edition;
  }
  // Neither variable helped: the empty path tells the caller that there is no default folder.
  return {};
}

}  // namespace app
