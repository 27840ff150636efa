/*
 * Runs web GETs on one libcurl multi handle and reports each through a shared request object that
 * the caller holds. Get checks the URL, sets up an easy handle and stores a Transfer. Poll then
 * drives the handles, during which libcurl calls OnBody with the received bytes, and passes each
 * ended transfer to Finish. The Transfer must outlive its easy handle, because libcurl keeps raw
 * pointers to it and to its error buffer. Callers learn the outcome from the request's done, ok
 * and error.
 */
#include "platform/services/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"

namespace platform {

// Held by unique_ptr so its address stays the same when transfers_ grows; libcurl holds that
// address as write data and private data.
struct CurlHttp::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<engine::HttpRequest> request{};
  std::size_t maxBody = 0;
  // Set by OnBody when it refuses a chunk, so Finish can tell this case from other write errors.
  bool tooLong = false;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

std::shared_ptr<engine::HttpRequest> Failed(std::string error) {
  auto r = std::make_shared<engine::HttpRequest>();
  r->done = true;
  r->error = std::move(error);
  return r;
}

bool IsWebUrl(std::string_view url) {
  const auto starts = [url](std::string_view p) {
    return url.size() > p.size() && url.substr(0, p.size()) == p;
  };
  return starts("http://") || starts("https://");
}

// libcurl's global set-up, once for the program, before the first handle.
void GlobalInit() {
  // A function-local static is initialised once, even if several threads arrive together, so later
  // clients skip the set-up.
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

}  // namespace

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : options_(options) {
  GlobalInit();
  multi_ = curl_multi_init();
  // The object stays usable without a multi handle: Get answers each request as failed, so
  // transfers_ stays empty and Poll returns at once.
  if (multi_ == nullptr) {
    engine::Log::Error("http: cannot start the web client");
  }
}

CurlHttp::~CurlHttp() {
  for (auto& t : transfers_) {
    // An easy handle has to leave the multi handle before it is cleaned up. The requests may still
    // be held by callers, so they are marked done here or those callers would wait forever.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    t->request->done = true;
    t->request->ok = false;
    t->request->error = "abandoned";
  }
  transfers_.clear();
  if (multi_ != nullptr) {
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
  }
}

std::size_t CurlHttp::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  std::string& body = t->request->body;
  // The check comes before the append, so the body never passes the limit. With a limit of 262144
  // and 262000 bytes held, a chunk of 200 would make 262200 and is refused whole.
  if (body.size() + n > t->maxBody) {
    t->tooLong = true;
    return 0;  // anything but n ends the transfer
  }
  body.append(data, n);
  return n;
}

std::shared_ptr<engine::HttpRequest> CurlHttp::Get(const std::string& url) {
  if (!IsWebUrl(url)) {
    return Failed("not an http or https address");
  }
  if (multi_ == nullptr) {
    return Failed("no web client");
  }
  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (t->easy == nullptr) {
    return Failed("cannot start a transfer");
  }
  t->request = std::make_shared<engine::HttpRequest>();
  t->maxBody = options_.maxBodyBytes;
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  // This stops a transfer early when the server announces too large a size; OnBody counts the
  // bytes that really arrive.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlHttp::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "mergegame");
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    // The handle never joined the multi handle, so it is freed here; the Transfer goes with its
    // unique_ptr.
    curl_easy_cleanup(e);
    return Failed("cannot start a transfer");
  }
  // Copied before the move, since t is empty afterwards.
  std::shared_ptr<engine::HttpRequest> request = t->request;
  transfers_.push_back(std::move(t));
  return request;
}

void CurlHttp::Finish(Transfer& t, int code) {
  engine::HttpRequest& r = *t.request;
  // Stays 0 when no HTTP response arrived, for example after a failed connection.
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  r.done = true;
  const auto result = static_cast<CURLcode>(code);
  // Tested first because a chunk refused by OnBody also ends as a libcurl write error, whose
  // message would hide the real reason.
  if (t.tooLong || result == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the answer is longer than " + std::to_string(options_.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    r.error = t.error[0] != '\0' ? t.error : curl_easy_strerror(result);
  } else if (status < 200 || status > 299) {
    r.error = "HTTP status " + std::to_string(status);
  } else {
    r.ok = true;
  }
  // A failed request carries no partial body or error page: a 404 ends with "HTTP status 404" and
  // an empty body.
  if (!r.ok) {
    r.body.clear();
  }
}

void CurlHttp::Poll() {
  if (transfers_.empty()) {
    return;
  }
  auto* multi = static_cast<CURLM*>(multi_);
  int active = 0;
  curl_multi_perform(multi, &active);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) {
      continue;
    }
    // The handle and result are copied out first because msg is no longer valid once the handle is
    // removed from the multi handle.
    CURL* easy = msg->easy_handle;
    const int code = msg->data.result;
    Transfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    curl_multi_remove_handle(multi, easy);
    if (t != nullptr) {
      Finish(*t, code);
    }
    curl_easy_cleanup(easy);
    // Erased only after the cleanup, since the easy handle points into the Transfer until then.
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [easy](const auto& x) { return x->easy == easy; }),
                     transfers_.end());
  }
}

}  // namespace platform
