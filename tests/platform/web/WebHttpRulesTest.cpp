/*
 * Checks the rules a browser fetch goes through without a browser or a network: which addresses
 * may be fetched, when a transfer has grown too large, and how a finished fetch becomes the fields
 * of an engine::HttpRequest. Each test walks its own table and prints the failing case beside the
 * expectation. The tables share no state, so a row can be added or moved without touching the
 * others.
 */
#include "platform/web/WebHttpRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::BodyOverLimit;
using platform::FetchEnd;
using platform::IsFetchableUrl;
using platform::SettleRequest;
using platform::WebHttpLimits;

TEST(WebHttpRulesTest, OnlyHttpAndHttpsAddressesAreFetched) {
  struct Case {
    const char* url;
    bool fetched;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8000/promo.txt", true},
      {"https://example.invalid/config", true},
      {"http://", false},   // a scheme with nothing after it
      {"https://", false},  //
      {"", false},
      {"/promo.txt", false},  // the browser would take it from the page's own site
      {"promo.txt", false},
      {"//example.invalid/promo.txt", false},
      {"ftp://example.invalid/promo.txt", false},
      {"file:///etc/passwd", false},
      {"data:text/plain,cross_promo_enable%20true", false},
      {"blob:http://127.0.0.1/0a1b", false},
      {"javascript:alert(1)", false},
      {" http://example.invalid/", false},
      {"http:/example.invalid/", false},
      {"HTTP://example.invalid/", false},  // as the desktop's client: the lower-case form only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFetchableUrl(c.url), c.fetched) << c.url;
  }
}

TEST(WebHttpRulesTest, ATransferStopsOnceWhatArrivedOrWasAnnouncedPassesTheLimit) {
  struct Case {
    std::uint64_t received;
    std::uint64_t announced;
    bool over;
  };
  // The limit itself still passes: 1024 is fine, 1025 is over. Either number is enough alone, so
  // {0, 1025} stops before a byte has arrived. The low 32 bits of 1ull << 40 are all zero, so a
  // count narrowed to 32 bits would look like 0 and fail those rows.
  const Case cases[] = {
      {0, 0, false},   {1024, 0, false},       {1024, 1024, false},   {1025, 0, true},
      {0, 1025, true}, {10, 1ull << 40, true}, {1ull << 40, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BodyOverLimit(c.received, c.announced, 1024), c.over)
        << c.received << " received, " << c.announced << " announced";
  }
}

TEST(WebHttpRulesTest, AFinishedFetchBecomesTheRequestsAnswer) {
  WebHttpLimits limits;
  limits.totalTimeoutMs = 10000;
  limits.maxBodyBytes = 16;
  struct Case {
    const char* what;
    // In order: status, bytes counted, milliseconds taken, and whether the limit stopped the
    // transfer.
    FetchEnd end;
    std::string body;
    bool ok;
    int status;
    std::string wantBody;
    std::string error;  // a part of the error text; empty when ok
  };
  // Size is judged before status: the 404 stopped by the limit reports the length, though it keeps
  // its status. With status 0 the time decides the text: 10000.0 ms reaches the limit, 12.0 ms is
  // a network error. The aborted fetch's 65535 must come out as status 0.
  const Case cases[] = {
      {"a 200 answer", {200, 5, 30.0, false}, "hello", true, 200, "hello", ""},
      {"an empty 204 answer", {204, 0, 30.0, false}, "", true, 204, "", ""},
      {"the last 2xx", {299, 2, 30.0, false}, "ok", true, 299, "ok", ""},
      {"a body of exactly the limit",
       {200, 16, 30.0, false},
       std::string(16, 'x'),
       true,
       200,
       std::string(16, 'x'),
       ""},
      {"a 404 page", {404, 9, 30.0, false}, "not found", false, 404, "", "HTTP status 404"},
      {"a server error", {500, 0, 30.0, false}, "", false, 500, "", "HTTP status 500"},
      {"an informational status", {199, 0, 30.0, false}, "", false, 199, "", "HTTP status 199"},
      {"a redirect the browser did not follow",
       {302, 0, 30.0, false},
       "",
       false,
       302,
       "",
       "HTTP status 302"},
      {"a body past the limit",
       {200, 17, 30.0, false},
       std::string(17, 'x'),
       false,
       200,
       "",
       "longer than 16 bytes"},
      {"a body the browser counted past the limit",
       {200, 17, 30.0, false},
       "short",
       false,
       200,
       "",
       "longer than 16 bytes"},
      {"a body past the limit however few bytes were counted",
       {200, 0, 30.0, false},
       std::string(17, 'x'),
       false,
       200,
       "",
       "longer than 16 bytes"},
      {"stopped in flight by the limit",
       {200, 0, 30.0, true},
       "",
       false,
       200,
       "",
       "longer than 16 bytes"},
      {"an error page past the limit",
       {404, 100, 30.0, true},
       "",
       false,
       404,
       "",
       "longer than 16 bytes"},
      {"no server", {0, 0, 12.0, false}, "", false, 0, "", "network error"},
      {"the time limit", {0, 0, 10000.0, false}, "", false, 0, "", "no answer within 10000 ms"},
      {"an aborted fetch", {65535, 0, 12.0, false}, "", false, 0, "", "network error"},
  };
  for (const Case& c : cases) {
    engine::HttpRequest r;
    // Old text in both fields shows that settling overwrites them: a failure must leave no body
    // and a success no error.
    r.body = "stale";
    r.error = "stale";
    SettleRequest(r, c.end, c.body, limits);
    EXPECT_TRUE(r.done) << c.what;
    EXPECT_EQ(r.ok, c.ok) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.body, c.wantBody) << c.what;
    if (c.ok) {
      EXPECT_EQ(r.error, "") << c.what;
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
    }
  }
}

}  // namespace
