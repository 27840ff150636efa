#pragma once

#include <string>
#include <string_view>

#include "platform/web/WebStorage.h"

namespace platform {

// Browser build only: the page's window.localStorage. Every access is guarded, so a browser that
// throws (storage disabled, a sandboxed frame's SecurityError, a full quota) answers kRefused or
// false with the browser's own reason.
class LocalStorage final : public WebStorage {
 public:
  Read Get(std::string_view key, std::string& text, std::string& error) override;
  bool Set(std::string_view key, std::string_view text, std::string& error) override;
};

// Browser build only: shows line in a banner at the top of the page (once; a tap closes it) and
// on the browser's console.
void ShowStorageWarningOnPage(const std::string& line);

}  // namespace platform
