#pragma once

#include <string>

namespace app {

// A failure that ends the program: one line for the player, and whether the module that failed
// has written that line to the log already (so it is not written twice).
struct AppError {
  std::string line{};
  bool logged = false;
};

// Writes the line to the log (standard error and the log file) unless it is there already.
void ReportError(const AppError& error);

}  // namespace app
