/*
 * Writes an unlogged failure's line; the flag stays unset, so repeated calls repeat it.
 */
#include "app/cli/AppError.h"

#include "engine/core/Log.h"

namespace app {

void ReportError(const AppError& error) {
  if (!error.logged) {
    engine::Log::Error(error.line);
  }
}

}  // namespace app
