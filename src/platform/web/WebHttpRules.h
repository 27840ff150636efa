#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/services/Http.h"

namespace platform {

// What the browser's web client holds a request to; the desktop's client keeps the same limits.
struct WebHttpLimits {
  unsigned long totalTimeoutMs = 10000;
  std::size_t maxBodyBytes = 256 * 1024;
};

// Whether url may be fetched at all: http and https only, as on the desktop. A browser would
// otherwise resolve a relative path against the page and speak data:, blob: and the like.
bool IsFetchableUrl(std::string_view url);

// Whether a transfer in flight is already past the body limit, by the bytes that arrived or by
// the length the server announced (0 when it announced none).
bool BodyOverLimit(std::uint64_t received, std::uint64_t announced, std::size_t maxBodyBytes);

// How a fetch ended, as the browser told it.
struct FetchEnd {
  int status = 0;  // the HTTP status; 0 (or anything past 999) when no answer came
  std::uint64_t bodyBytes = 0;
  double elapsedMs = 0.0;
  bool stoppedTooLong = false;  // ended in flight by BodyOverLimit
};

// Fills r in from a fetch that ended: ok only for a 2xx answer within the body limit, which alone
// keeps its body. A refused answer keeps its status; one that never came has status 0 and says
// whether the time limit ran out.
void SettleRequest(engine::HttpRequest& r, const FetchEnd& end, std::string_view body,
                   const WebHttpLimits& limits);

}  // namespace platform
