/*
 * Turns the program's arguments into a CommandLine, and supplies the help text and the default
 * data folder. Parsing is one pass in which an option with a value also consumes the next
 * argument; the check on a pair of options waits until the pass is over. The first problem found
 * stops it with one message.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <set>

namespace {

// The names are also spelled out in the unknown-edition message and in the usage text, so a new
// edition changes those too.
const char* const kEditions[] = {"lumenta", "brimvale"};

}  // namespace

// Options gather in c and move to the caller's struct only on success, so a refusal leaves it as
// it was.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  CommandLine c;
  std::set<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only arguments at the loop's head enter seen; a consumed value does not. Repeats count for
    // the -- forms alone, so -h -h passes.
    if (!seen.insert(arg).second && arg.rfind("--", 0) == 0) {
      error = "option " + arg + " is given twice";
      return false;
    }
    // Stepping i here makes the loop skip the value.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (arg == "--version") {
      c.version = true;
    } else if (arg == "--help" || arg == "-h") {
      c.help = true;
    } else if (arg == "--dump-store") {
      c.dumpStore = true;
    } else if (arg == "--import-store") {
      std::string file;
      if (!value(file)) {
        return false;
      }
      c.importStore = file;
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
    } else {
      error = "unknown option \"" + arg + "\" (see --help)";
      return false;
    }
  }
  if (c.dumpStore && c.importStore) {
    error = "--dump-store and --import-store cannot be used together";
    return false;
  }
  out = std::move(c);
  return true;
}

std::string UsageText() {
  return "usage: mergegame [options]\n"
         "  --edition lumenta|brimvale  edition to play (default lumenta)\n"
         "  --data-dir DIR              folder of progress.db and the logs\n"
         "                              (default $XDG_DATA_HOME/mergegame/<edition>)\n"
         "  --dump-store                print every stored key as one JSON object and exit\n"
         "  --import-store FILE         replace the stored progress with the JSON object in FILE\n"
         "  --version                   print the version label and exit\n"
         "  --help                      print this text and exit\n";
}

std::string DefaultDataDir(const std::string& edition) {
  // A relative XDG_DATA_HOME such as data is passed over, and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return std::string(xdg) + "/mergegame/" + edition;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/mergegame/" + edition;
  }
  return {};
}
