/*
 * Sends requests through a guarded handler that counts its runs, and compares the answers with a
 * table of tokens and origins.
 */
#include "desktop_host/own_page_guard.h"

#include <gtest/gtest.h>

namespace tavik::desktop_host {
namespace {

TEST(OwnPageGuard, OtherSchemesActOnlyForTheOwnPage) {
  constexpr const char* kToken = "fedcba9876543210fedcba9876543210";
  int ran = 0;
  SchemeHandler guarded = own_page_only(
      [&](const PageRequest&, Responder respond) {
        ++ran;
        respond(PageResponse::text(200, "ok"));
      },
      kToken);
  struct Case {
    std::vector<std::pair<std::string, std::string>> headers;
    int status;
  };
  // The third row's token is one character short. The ".evil.test" row shows that the origin must
  // match whole, not by its beginning, and "VELTRA-TOKEN" that header names match in either case.
  const Case cases[] = {
      {{}, 403},
      {{{"Origin", "null"}}, 403},
      {{{"veltra-token", "fedcba9876543210fedcba987654321"}}, 403},
      {{{"veltra-token", kToken}, {"Origin", "null"}}, 403},
      {{{"veltra-token", kToken}, {"Origin", "veltra://index.html.evil.test"}}, 403},
      {{{"VELTRA-TOKEN", kToken}}, 200},
      {{{"veltra-token", kToken}, {"Origin", "veltra://index.html"}}, 200},
  };
  for (const Case& c : cases) {
    for (const char* method : {"GET", "PUT"}) {
      std::optional<PageResponse> answer;
      guarded(PageRequest{"appmedia://blob/ab", method, c.headers, "bytes"},
              [&](PageResponse r) { answer = std::move(r); });
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, c.status) << method << " " << (c.headers.empty() ? "" : c.headers[0].second);
    }
  }
  // Two rows expect 200 and each is sent with two methods, so the handler ran 2 * 2 times; the
  // refused rows added nothing.
  EXPECT_EQ(ran, 4);
}

}  // namespace
}  // namespace tavik::desktop_host
