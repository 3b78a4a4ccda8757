/*
 * Checks the built URLs against fixed test hosts, and the rule that decides which URLs may carry
 * the token. The fixture is constructed anew for each test, so its scoped hosts are set before the
 * body runs.
 */
#include "src/ui/chat_messages_api/service_urls.h"

#include <gtest/gtest.h>

#include "src/ui/chat_messages_api/service_hosts.h"

namespace tavik::api {
namespace {

class ServiceUrls : public ::testing::Test {
 protected:
  // One host carries a port, so the cases below can tell a match on host and port from a match on
  // the host alone.
  testing::ScopedServiceHosts hosts_{
      {"api.tavik.test", "accounts.tavik.test", "127.0.0.1:8443", std::nullopt, std::nullopt}};
};

TEST_F(ServiceUrls, BuildOnTheConfiguredHosts) {
  EXPECT_EQ(api_url("/v1/messages"), "https://api.tavik.test/v1/messages");
  EXPECT_EQ(me_state_url(), "https://api.tavik.test/v1/me/state");
  EXPECT_EQ(media_base_url(), "https://127.0.0.1:8443");
}

TEST_F(ServiceUrls, AccountsPathsAreNormalised) {
  for (const char* path : {"auth/start", "/auth/start", "  /auth/start \n"}) {
    EXPECT_EQ(accounts_url(path), "https://accounts.tavik.test/auth/start") << path;
  }
  EXPECT_EQ(accounts_url(""), "https://accounts.tavik.test/");
  EXPECT_EQ(accounts_url("   "), "https://accounts.tavik.test/");
}

TEST_F(ServiceUrls, OnlyHttpsUrlsOnTheServiceHostsMayCarryTheToken) {
  // The refused rows are near misses: a service host as the prefix of a longer one, as user info
  // before "@", with another port, or with 84430, which merely begins with 8443.
  struct Case {
    const char* url;
    bool service;
  } cases[] = {
      {"https://api.tavik.test/v1/me", true},
      {"https://accounts.tavik.test/auth/session", true},
      {"https://127.0.0.1:8443/v1/media/presign", true},
      {"http://api.tavik.test/v1/me", false},
      {"https://api.tavik.test", false},
      {"https://api.tavik.test.evil.example/v1/me", false},
      {"https://api.tavik.test@evil.example/v1/me", false},
      {"https://api.tavik.test:444/v1/me", false},
      {"https://127.0.0.1:84430/v1/me", false},
      {"https://127.0.0.1/v1/me", false},
      {"https://reports.example/v1/report", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_service_url(c.url), c.service) << c.url;
}

}  // namespace
}  // namespace tavik::api
