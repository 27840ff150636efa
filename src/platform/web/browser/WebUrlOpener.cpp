#include "platform/web/browser/WebUrlOpener.h"

#include <emscripten.h>

#include "engine/core/Log.h"

// clang-format off
EM_JS(int, mergegame_open_url, (const char* url), {
  try {
    // With "noopener" the browser returns null even when it opened the page; only an exception
    // says it refused.
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace platform {

bool WebUrlOpener::OpenValidated(const std::string& url) {
  if (mergegame_open_url(url.c_str()) == 0) {
    engine::Log::Error("url: the browser refused to open " + url);
    return false;
  }
  return true;
}

}  // namespace platform
