/*
 * Passes the arguments after the program name to the launcher and returns its result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/Launcher.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::RunMergegame(args);
}
