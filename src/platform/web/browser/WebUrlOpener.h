#pragma once

#include <string>

#include "engine/services/UrlOpener.h"

namespace platform {

// Opens validated links (engine::UrlOpener checks the scheme and the characters first, as on the
// desktop) in a new browsing context with window.open, without giving the opened page a handle
// on the game's window. A blocked pop-up is logged and reported as not opened.
class WebUrlOpener final : public engine::UrlOpener {
 protected:
  bool OpenValidated(const std::string& url) override;
};

}  // namespace platform
