#pragma once

#include <string>
#include <vector>

namespace app {

// The whole program behind main(): parses the command line; prints the usage or the version;
// dumps or imports the store; or plays the game in a window (or headless with --headless),
// following a driver script when one is given. A script plays on a copy of the stored progress
// that replaces the store only when the whole script succeeded. Returns the process exit status:
// 0, or 2 after one line on standard error for bad input, an unreadable file, a malformed or
// failed script, or a game that cannot start.
int RunMergegame(const std::vector<std::string>& args);

}  // namespace app
