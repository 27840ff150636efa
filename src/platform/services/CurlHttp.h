#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Http.h"

namespace platform {

// Real web GETs over libcurl's multi interface. Get only sets a transfer up; Poll, once per
// frame, moves every transfer along without waiting (name lookups run on libcurl's own resolver
// thread) and fills in the requests that ended. Answers come from outside and are not trusted:
// only http and https are spoken (redirects included, at most maxRedirects of them), the
// connection and the whole transfer have time limits, and a body longer than maxBodyBytes ends
// the transfer as failed rather than growing in memory.
class CurlHttp final : public engine::Http {
 public:
  struct Options {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    std::size_t maxBodyBytes = 256 * 1024;
    long maxRedirects = 3;
  };

  CurlHttp();
  explicit CurlHttp(Options options);
  // Abandons the transfers still running; their requests end as failed.
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  // A URL that is not http or https, or a transfer that cannot be set up, ends at once as failed.
  std::shared_ptr<engine::HttpRequest> Get(const std::string& url) override;
  void Poll() override;
  bool Busy() const override { return !transfers_.empty(); }

  // Transfers not yet ended.
  std::size_t running() const { return transfers_.size(); }

 private:
  struct Transfer;

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
  void Finish(Transfer& transfer, int code);

  Options options_{};
  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_{};
};

}  // namespace platform
