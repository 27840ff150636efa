/*
 * Drives the curl-based HTTP client against servers on the local machine. Get starts a transfer
 * and hands back a shared request, Poll moves the transfer on, and the outcome is read from the
 * request once it is done. The cases cover a whole answer, failures, refused addresses and a
 * client destroyed in mid-transfer.
 */
#include "platform/services/CurlHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "../../support/LoopbackServer.h"

namespace {

// Polls, the way the app does once per frame, until the request ends. Bounded, so a fault in
// the client fails the test instead of hanging it.
bool PollUntilDone(platform::CurlHttp& http, const engine::HttpRequest& r) {
  // 3000 rounds of 5 ms wait at least 15 seconds, ten times the client's total limit of 1500 ms,
  // so that limit ends a stuck transfer long before this loop gives up.
  for (int i = 0; i < 3000 && !r.done; ++i) {
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return r.done;
}

platform::CurlHttp::Options Quick() {
  platform::CurlHttp::Options o;
  o.connectTimeoutMs = 2000;
  o.totalTimeoutMs = 1500;
  o.maxBodyBytes = 64 * 1024;
  return o;
}

}  // namespace

TEST(CurlHttpTest, AGoodAnswerArrivesWhole) {
  test_support::LoopbackServer server;
  platform::CurlHttp http(Quick());
  auto r = http.Get(server.Url("/config"));
  EXPECT_FALSE(r->done);  // started, not waited for
  ASSERT_TRUE(PollUntilDone(http, *r));
  EXPECT_TRUE(r->ok) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, server.config);
  EXPECT_EQ(http.running(), 0u);
}

TEST(CurlHttpTest, FailuresEndAsFailedWithoutABody) {
  test_support::LoopbackServer server;
  // One byte more than maxBodyBytes: 65537 against 65536.
  server.bigBytes = 64 * 1024 + 1;
  struct Case {
    std::string path;
    int status;
    const char* fragment;
  };
  const Case cases[] = {
      {"/missing", 404, "HTTP status 404"},
      {"/big", 200, "longer than 65536 bytes"},
      {"/silent", 0, ""},  // the total time limit ends it
      {"/loop", 302, ""},  // the redirect limit ends it
  };
  // One client serves the cases in turn, so a failed transfer must leave it usable for the next.
  platform::CurlHttp http(Quick());
  for (const Case& c : cases) {
    auto r = http.Get(server.Url(c.path));
    ASSERT_TRUE(PollUntilDone(http, *r)) << c.path;
    EXPECT_FALSE(r->ok) << c.path;
    EXPECT_TRUE(r->body.empty()) << c.path;
    EXPECT_FALSE(r->error.empty()) << c.path;
    EXPECT_NE(r->error.find(c.fragment), std::string::npos) << r->error;
    // A status of 0 in the table means the status is not compared.
    if (c.status != 0) {
      EXPECT_EQ(r->status, c.status) << c.path;
    }
  }
}

TEST(CurlHttpTest, OnlyWebAddressesAreFetched) {
  platform::CurlHttp http(Quick());
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "gopher://a", "http://"}) {
    auto r = http.Get(url);
    // Done without a single Poll: these addresses are turned down inside Get.
    EXPECT_TRUE(r->done) << url;
    EXPECT_FALSE(r->ok) << url;
  }
  EXPECT_EQ(http.running(), 0u);
}

TEST(CurlHttpTest, ARedirectToAnotherSchemeIsRefused) {
  test_support::LoopbackServer server;
  platform::CurlHttp http(Quick());
  // A server that sends the client to a file on the machine.
  httplib::Server other;
  // One request per connection, so no kept-alive connection holds up stop and join below.
  other.set_keep_alive_max_count(1);
  other.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/hostname");
  });
  // Binding comes before the thread starts, because the URL below needs the port.
  const int port = other.bind_to_any_port("127.0.0.1");
  std::thread t([&] { other.listen_after_bind(); });
  auto r = http.Get("http://127.0.0.1:" + std::to_string(port) + "/");
  ASSERT_TRUE(PollUntilDone(http, *r));
  other.stop();
  t.join();
  EXPECT_FALSE(r->ok);
  EXPECT_TRUE(r->body.empty());
}

TEST(CurlHttpTest, GoingAwayEndsTheTransfersStillRunning) {
  test_support::LoopbackServer server;
  std::shared_ptr<engine::HttpRequest> r;
  {
    // The inner scope destroys the client while r still holds the request, so the request has to
    // be ended by the client's destruction.
    platform::CurlHttp http(Quick());
    r = http.Get(server.Url("/silent"));
    http.Poll();
  }
  EXPECT_TRUE(r->done);
  EXPECT_FALSE(r->ok);
}
