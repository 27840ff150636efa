/*
 * Screens an address by scheme, length and characters, then passes it to the OpenValidated of the
 * concrete opener. That override is reached from Open only after IsValid has accepted the text.
 */
#include "engine/services/UrlOpener.h"

#include "engine/core/Log.h"

namespace engine {

bool UrlOpener::IsValid(std::string_view url) {
  static constexpr std::string_view kSchemes[] = {"https://", "http://", "market://"};
  bool schemeOk = false;
  for (std::string_view scheme : kSchemes) {
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
      schemeOk = true;
    }
  }
  if (!schemeOk || url.size() > 2048) {
    return false;
  }
  // Unsigned, so bytes from 0x80 up don't turn negative and fall under the 0x20 limit.
  for (unsigned char ch : url) {
    if (ch <= 0x20 || ch == 0x7F || ch == '"' || ch == '\'' || ch == '`' || ch == '\\') {
      return false;
    }
  }
  return true;
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsValid(url)) {
    Log::Error("url: refused to open an invalid address");
    return false;
  }
  return OpenValidated(std::string(url));
}

}  // namespace engine
