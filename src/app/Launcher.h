#pragma once

#include <string>
#include <vector>

// The whole program behind main(): parses the command line, opens the store of the edition's data
// folder and runs what was asked. Returns the process exit status (2 for bad input).
int RunMergegame(const std::vector<std::string>& args);
