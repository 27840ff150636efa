#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Http.h"
#include "platform/web/WebHttpRules.h"

namespace platform {

// Real web GETs in the browser, over Emscripten's fetch. Get only starts a transfer; the browser
// runs it and reports on the page's main thread between frames, so nothing ever waits. Answers
// are held to the desktop's rules (WebHttpRules.h): http and https only, a total time limit, and
// a body past the limit ends the transfer as failed. The page's own site serves without further
// ado; another site must allow the page's origin (CORS), or the request ends as a network error.
//
// A transfer's bookkeeping is its own and outlives the WebHttp when it must: a transfer still
// running at destruction ends as failed at once, and is stopped, or, when the browser cannot
// stop it, left to finish into that bookkeeping alone.
class WebHttp final : public engine::Http {
 public:
  WebHttp();
  explicit WebHttp(WebHttpLimits limits);
  ~WebHttp() override;
  WebHttp(const WebHttp&) = delete;
  WebHttp& operator=(const WebHttp&) = delete;

  std::shared_ptr<engine::HttpRequest> Get(const std::string& url) override;
  bool Busy() const override { return !running_->empty(); }

  struct Transfer;
  // The transfers whose requests have not ended.
  using Running = std::vector<Transfer*>;

 private:
  WebHttpLimits limits_{};
  std::shared_ptr<Running> running_;
};

}  // namespace platform
