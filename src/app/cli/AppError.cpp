#include "app/cli/AppError.h"

#include "engine/core/Log.h"

void ReportError(const AppError& error) {
  if (!error.logged) {
    engine::Log::Error(error.line);
  }
}
