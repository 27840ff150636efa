#include "platform/web/WebHttpRules.h"

#include <string>

namespace platform {

bool IsFetchableUrl(std::string_view url) {
  const auto starts = [url](std::string_view p) {
    return url.size() > p.size() && url.substr(0, p.size()) == p;
  };
  return starts("http://") || starts("https://");
}

bool BodyOverLimit(std::uint64_t received, std::uint64_t announced, std::size_t maxBodyBytes) {
  return received > maxBodyBytes || announced > maxBodyBytes;
}

void SettleRequest(engine::HttpRequest& r, const FetchEnd& end, std::string_view body,
                   const WebHttpLimits& limits) {
  // The browser reports an aborted fetch with status 65535; no server said anything then.
  const int status = end.status > 0 && end.status <= 999 ? end.status : 0;
  r.done = true;
  r.ok = false;
  r.status = status;
  r.body.clear();
  r.error.clear();
  if (end.stoppedTooLong || end.bodyBytes > limits.maxBodyBytes ||
      body.size() > limits.maxBodyBytes) {
    r.error = "the answer is longer than " + std::to_string(limits.maxBodyBytes) + " bytes";
  } else if (status == 0) {
    // The browser does not say why: an unreachable server and an answer it refused to show the
    // page (no CORS permission) look alike.
    r.error = end.elapsedMs >= static_cast<double>(limits.totalTimeoutMs)
                  ? "no answer within " + std::to_string(limits.totalTimeoutMs) + " ms"
                  : "network error (no server answered, or the browser refused the answer)";
  } else if (status < 200 || status > 299) {
    r.error = "HTTP status " + std::to_string(status);
  } else {
    r.ok = true;
    r.body.assign(body.data(), body.size());
  }
}

}  // namespace platform
