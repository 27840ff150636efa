#include "platform/web/browser/WebHttp.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string_view>

// clang-format off
// Emscripten keeps each transfer's XMLHttpRequest by the fetch's id. Closing a fetch that is
// still running does not stop that request: when it ended, it would write into the freed fetch.
// So a transfer is stopped here first, and closed only when this said it stopped.
EM_JS(int, mergegame_fetch_abort, (unsigned int id), {
  if (typeof Fetch !== "object" || !Fetch.xhrs) return 0;
  var xhr = Fetch.xhrs[id - 1];
  if (!xhr) return 0;
  xhr.abort();
  return 1;
});
// clang-format on

namespace platform {

struct WebHttp::Transfer {
  std::shared_ptr<engine::HttpRequest> request{};  // null once the request has ended
  std::shared_ptr<Running> running{};
  WebHttpLimits limits{};
  double startedMs = 0.0;
  emscripten_fetch_t* fetch = nullptr;  // set once emscripten_fetch returned
  bool starting = true;                 // inside emscripten_fetch, which may end it at once
  bool finished = false;                // the browser ended the transfer
  bool closing = false;                 // emscripten_fetch_close is running or ran
};

namespace {

using Transfer = WebHttp::Transfer;

std::shared_ptr<engine::HttpRequest> Failed(std::string error) {
  auto r = std::make_shared<engine::HttpRequest>();
  r->done = true;
  r->error = std::move(error);
  return r;
}

// The request's answer, once; the transfer stops counting as running.
void Answer(Transfer& t, const emscripten_fetch_t& f, bool stoppedTooLong) {
  if (!t.request) {
    return;
  }
  FetchEnd end;
  end.status = f.status;
  end.bodyBytes = f.numBytes;
  end.elapsedMs = emscripten_get_now() - t.startedMs;
  end.stoppedTooLong = stoppedTooLong;
  const std::string_view body = f.data != nullptr
                                    ? std::string_view(f.data, static_cast<std::size_t>(f.numBytes))
                                    : std::string_view();
  SettleRequest(*t.request, end, body, t.limits);
  t.request.reset();
  WebHttp::Running& running = *t.running;
  running.erase(std::remove(running.begin(), running.end(), &t), running.end());
}

// Frees the fetch and the transfer. Emscripten calls onerror from inside the close of a fetch it
// thinks unfinished; `closing` makes that call a no-op.
void Close(Transfer* t) {
  t->closing = true;
  emscripten_fetch_close(t->fetch);
  delete t;
}

void OnEnd(emscripten_fetch_t* f) {
  auto* t = static_cast<Transfer*>(f->userData);
  if (t->closing) {
    return;
  }
  t->finished = true;
  t->fetch = f;
  Answer(*t, *f, false);
  if (!t->starting) {
    Close(t);
  }
}

void OnProgress(emscripten_fetch_t* f) {
  auto* t = static_cast<Transfer*>(f->userData);
  if (t->closing || !t->request) {
    return;
  }
  // Without streamed data, dataOffset is what has arrived so far.
  if (!BodyOverLimit(f->dataOffset + f->numBytes, f->totalBytes, t->limits.maxBodyBytes)) {
    return;
  }
  Answer(*t, *f, true);
  // Stopped now rather than loaded in full into the game's memory; when it cannot be stopped,
  // its end (the time limit at the latest) frees it.
  if (mergegame_fetch_abort(f->id) != 0) {
    t->fetch = f;
    Close(t);
  }
}

}  // namespace

WebHttp::WebHttp() : WebHttp(WebHttpLimits{}) {}

WebHttp::WebHttp(WebHttpLimits limits) : limits_(limits), running_(std::make_shared<Running>()) {}

WebHttp::~WebHttp() {
  const Running left = *running_;
  for (Transfer* t : left) {
    engine::HttpRequest& r = *t->request;
    r.done = true;
    r.ok = false;
    r.body.clear();
    r.error = "abandoned";
    t->request.reset();
    if (t->fetch != nullptr && mergegame_fetch_abort(t->fetch->id) != 0) {
      Close(t);
    }
  }
  running_->clear();
}

std::shared_ptr<engine::HttpRequest> WebHttp::Get(const std::string& url) {
  if (!IsFetchableUrl(url)) {
    return Failed("not an http or https address");
  }
  auto request = std::make_shared<engine::HttpRequest>();
  auto* t = new Transfer;
  t->request = request;
  t->running = running_;
  t->limits = limits_;
  t->startedMs = emscripten_get_now();
  running_->push_back(t);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = limits_.totalTimeoutMs;
  attr.withCredentials = EM_FALSE;
  attr.userData = t;
  attr.onsuccess = OnEnd;
  attr.onerror = OnEnd;
  attr.onprogress = OnProgress;
  emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
  t->starting = false;
  if (f == nullptr) {
    running_->erase(std::remove(running_->begin(), running_->end(), t), running_->end());
    delete t;
    return Failed("cannot start a transfer");
  }
  t->fetch = f;
  if (t->finished) {
    Close(t);  // the browser refused it at once, inside emscripten_fetch
  }
  return request;
}

}  // namespace platform
