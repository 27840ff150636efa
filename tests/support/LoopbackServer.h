#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace test_support {

// A small web server on 127.0.0.1 inside the test process, on a port of the system's choosing.
// Routes:
//   /config     200 with config() as text
//   /missing    404
//   /big        200 with bigBytes bytes of text
//   /binary     200 with bytes that are not text
//   /silent     never answers (until the server stops)
//   /loop       redirects to itself, for ever
class LoopbackServer {
 public:
  std::string config = "cross_promo_enable true\nlevels 1\ngame Sister, kestrova.parvenna\n";
  size_t bigBytes = 4 << 20;

  LoopbackServer() {
    // One request per connection: a stopping server then waits for no idle client.
    server_.set_keep_alive_max_count(1);
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(config, "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such file", "text/plain");
    });
    server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(bigBytes, 'x'), "text/plain");
    });
    server_.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("\x7f"
                                  "ELF\0\0\x01\x02 levels 1",
                                  16),
                      "application/octet-stream");
    });
    server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      while (!stopping_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      res.status = 500;
    });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens from bind on; connections wait in its queue until the loop runs.
    while (!server_.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~LoopbackServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_{};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_{};
};

}  // namespace test_support
