#pragma once

#include <memory>
#include <string>

namespace engine {

// An asynchronous web GET, polled once per frame by whoever started it.
struct HttpRequest {
  bool done = false;
  bool ok = false;  // true when done with a 2xx answer
  int status = 0;   // HTTP status, 0 when the request never reached a server
  std::string body;
  std::string error;
};

class Http {
 public:
  virtual ~Http() = default;
  // Starts a GET; the returned request fills in when it ends.
  virtual std::shared_ptr<HttpRequest> Get(const std::string& url) = 0;
  // Called once per frame by the app to move requests along.
  virtual void Poll() {}
  // True while a request has not ended. The game never waits on it; the scripted driver does, so
  // a script sees a server's answer after the same frames whatever the machine's load.
  virtual bool Busy() const { return false; }
};

// A network that never answers with success: every request ends at once as failed. Used where
// the game runs without network access (headless runs, tests).
class OfflineHttp final : public Http {
 public:
  std::shared_ptr<HttpRequest> Get(const std::string& url) override {
    auto r = std::make_shared<HttpRequest>();
    r->done = true;
    r->error = "offline: " + url;
    return r;
  }
};

}  // namespace engine
