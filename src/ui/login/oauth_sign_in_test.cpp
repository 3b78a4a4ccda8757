/*
 * Checks the browser sign-in from both ends: the URL that is opened and the one-time state that a
 * callback must bring back. A launcher that only records URLs replaces the real one, so no browser
 * starts, and the state is read from the local store to compare it with the one in the URL.
 */
#include "src/ui/login/oauth_sign_in.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "oauth_bridge/desktop_oauth_bridge.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::login {
namespace {

class OAuthStart : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    // Keeps the launcher that was there so that TearDown can put it back; the recording one
    // captures this fixture and must not be called after it is gone.
    previous_ =
        oauth_bridge::set_url_launcher([this](const std::string& url) -> std::expected<void, std::string> {
          opened_.push_back(url);
          // An empty expected reports success, as if the browser had opened.
          return {};
        });
  }
  void TearDown() override {
    oauth_bridge::set_url_launcher(previous_);
    oauth_bridge::testing::reset_session();
    app_client_store::testing::start_fresh_account();
  }

  std::vector<std::string> opened_;
  oauth_bridge::UrlLauncher previous_;
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
};

TEST_F(OAuthStart, OpensTheProvidersStartPageWithAFreshStoredState) {
  struct Case {
    std::string provider;
    std::string status;
  } cases[] = {{"google", "Opening Google sign in..."},
               {"apple", "Opening Apple ID sign in..."},
               {"APPLE", "Opening Apple ID sign in..."},
               {"ApPlE", "Opening Apple ID sign in..."}};
  for (const auto& c : cases) {
    // The list is emptied for each case, so the size check below counts one launch per start.
    opened_.clear();
    EXPECT_EQ(start_oauth_sign_in(c.provider), c.status);
    EXPECT_EQ(local_store::get_string_value("app_auth_status"), c.status);
    const std::string state = local_store::get_string_value("app_oauth_client_state").value_or("");
    // The launch is not looked for until pending work has run.
    veltra::testing::run_until_idle();
    ASSERT_EQ(opened_.size(), 1u) << c.provider;
    // The provider goes into the path as it was given, capitals included; only the label ignores
    // case.
    EXPECT_EQ(opened_[0],
              api::accounts_url("/auth/" + c.provider + "/start") +
                  "?return_to=chat.tavik.desktop%3A%2F%2Fauth%2Fcallback&client_app=chat&state=" + state);
    EXPECT_EQ(oauth_bridge::testing::current_session_scheme(), "chat.tavik.desktop");
    EXPECT_NE(page_.last()->source().find("app-auth-updated"), std::string::npos);
  }
}

TEST_F(OAuthStart, ANulInTheUrlOpensNothing) {
  // The explicit length keeps the NUL inside the view: "goo", the NUL and "gle" make 7 characters.
  // Built from the bare literal, the view would end at "goo".
  EXPECT_EQ(start_oauth_sign_in(std::string_view("goo\0gle", 7)), "Could not open Google sign in.");
  // With the NUL and "x" behind it the name no longer equals "apple", so the label is Google.
  EXPECT_EQ(start_oauth_sign_in(std::string_view("apple\0x", 7)), "Could not open Google sign in.");
  veltra::testing::run_until_idle();
  EXPECT_TRUE(opened_.empty());
}

TEST(ClientState, IsAVersionFourUuidAndNeverRepeats) {
  // The fixed 4 is the version digit, and the group after it must start with 8, 9, a or b, the
  // standard UUID variant.
  const std::regex uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string state = new_client_state();
    EXPECT_TRUE(std::regex_match(state, uuid)) << state;
    // The insert reports false for a value already in the set, so a repeat fails here.
    EXPECT_TRUE(seen.insert(state).second);
  }
}

TEST(ClientState, IsUsedUpOnlyByTheCallbackThatMatchesIt) {
  app_client_store::testing::start_fresh_account();
  EXPECT_FALSE(consume_oauth_client_state("")) << "no sign-in in progress";
  local_store::put_string_value("app_oauth_client_state", "s1");
  EXPECT_FALSE(consume_oauth_client_state("s2"));
  EXPECT_FALSE(consume_oauth_client_state(""));
  EXPECT_EQ(local_store::get_string_value("app_oauth_client_state"), "s1") << "a wrong state spoils nothing";
  // Spaces around the returned state are trimmed before the comparison.
  EXPECT_TRUE(consume_oauth_client_state(" s1 "));
  // The match above removed the state, so the same callback cannot land twice.
  EXPECT_FALSE(consume_oauth_client_state("s1"));
}

}  // namespace
}  // namespace tavik::login
