/*
 * Runs the bridge against a recording launcher and script runner in place of the browser and the
 * page, with a log sink that captures its messages. The bridge posts its work to the main loop, so
 * the tests look at the records both before and after run_until_idle to tell what happens at once
 * from what happens later. The bridge's state belongs to the process, so the fixture resets the
 * session before and after each test.
 */
#include "oauth_bridge/desktop_oauth_bridge.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltra/logging.h"
#include "veltra/testing/run.h"

namespace tavik::oauth_bridge {
namespace {

// The leading :: matters: inside this namespace, plain testing names the bridge's own testing
// namespace.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::reset_session();
    // This lambda and the script runner below capture the fixture, so TearDown has to replace both
    // before the fixture is destroyed.
    previous_ = set_url_launcher([this](const std::string& url) -> std::expected<void, std::string> {
      launched_.push_back(url);
      if (fail_launch_) return std::unexpected("no browser");
      return {};
    });
    set_page_script_runner([this](const std::string& script) {
      scripts_.push_back(script);
      return page_reachable_;
    });
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
    sink_->set_pattern("%v");
    veltra::log::logger("desktop_host")->sinks().push_back(sink_);
  }
  void TearDown() override {
    // A delivery the test queued for a later turn runs now, not in the next test.
    veltra::testing::run_until_idle();
    // The logger outlives the test while the sink writes into log_, so the sink must be taken out
    // before log_ goes.
    auto& sinks = veltra::log::logger("desktop_host")->sinks();
    std::erase(sinks, sink_);
    set_url_launcher(previous_);
    set_page_script_runner(nullptr);
    testing::reset_session();
  }

  std::vector<std::string> launched_;
  std::vector<std::string> scripts_;
  // Both flags are read when the lambdas run, so a test can change the outcome between two steps.
  bool fail_launch_ = false;
  bool page_reachable_ = true;
  std::ostringstream log_;

 private:
  UrlLauncher previous_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

TEST_F(BridgeTest, OpensTheAuthorizePageAtALaterTurnAndDeliversTheCallbackOnce) {
  app_open_oauth_macos("https://accounts.test/auth/google/start?state=s", "chat.tavik.desktop");
  EXPECT_TRUE(launched_.empty());  // returns at once
  veltra::testing::run_until_idle();
  EXPECT_EQ(launched_, std::vector<std::string>{"https://accounts.test/auth/google/start?state=s"});

  // The waiting scheme has 18 characters, and this URL has 'h' at index 18 instead of ':'. The
  // refusal leaves the session waiting, so the next URL can still complete it.
  EXPECT_FALSE(complete_sign_in_session("other.scheme://auth/callback?code=1"));
  // The scheme matches without regard to case, yet the page receives the URL exactly as it was
  // written, which the search in the script below confirms.
  EXPECT_TRUE(complete_sign_in_session("Chat.Tavik.Desktop://auth/callback?code=1"));
  EXPECT_TRUE(scripts_.empty());  // delivered at a later turn
  veltra::testing::run_until_idle();
  ASSERT_EQ(scripts_.size(), 1u);
  EXPECT_NE(scripts_[0].find(R"({"url":"Chat.Tavik.Desktop://auth/callback?code=1"})"), std::string::npos);

  // The session has its answer: a second URL is for the opened-URLs handlers.
  EXPECT_FALSE(complete_sign_in_session("chat.tavik.desktop://auth/callback?code=2"));
  veltra::testing::run_until_idle();
  EXPECT_EQ(scripts_.size(), 1u);
}

TEST_F(BridgeTest, ANewSessionReplacesTheCurrentOne) {
  app_open_oauth_macos("https://accounts.test/a", "first.scheme");
  app_open_oauth_macos("https://accounts.test/b", "second.scheme");
  EXPECT_EQ(testing::current_session_scheme(), "second.scheme");
  veltra::testing::run_until_idle();
  // Each posted launch carries its own URL, so both pages open although only the second session is
  // still held.
  EXPECT_EQ(launched_, (std::vector<std::string>{"https://accounts.test/a", "https://accounts.test/b"}));
  EXPECT_FALSE(complete_sign_in_session("first.scheme://auth/callback"));
  EXPECT_TRUE(complete_sign_in_session("second.scheme://auth/callback"));
}

TEST_F(BridgeTest, WithoutASessionNothingIsCompleted) {
  EXPECT_FALSE(complete_sign_in_session("chat.tavik.desktop://auth/callback"));
  // With no session stored the answer comes before the text is read, so the empty view is never
  // indexed.
  EXPECT_FALSE(complete_sign_in_session(""));
}

TEST_F(BridgeTest, AnAuthorizeUrlThatIsNoWebPageOpensNothing) {
  for (const char* url :
       {"not a url", "", "file:///etc/passwd", "chat.tavik.desktop://x", "javascript:alert(1)"}) {
    app_open_oauth_macos(url, "chat.tavik.desktop");
    EXPECT_NE(log_.str().find(std::string("[ChatOAuthMac] invalid URL ") + url), std::string::npos) << url;
  }
  app_open_oauth_macos(nullptr, nullptr);
  veltra::testing::run_until_idle();
  EXPECT_TRUE(launched_.empty());
  // The URL check comes before the session is stored, so none of these calls left one behind.
  EXPECT_EQ(testing::current_session_scheme(), std::nullopt);
}

TEST_F(BridgeTest, FailuresAreLoggedAndNothingReachesThePage) {
  fail_launch_ = true;
  app_open_oauth_macos("https://accounts.test/a", "chat.tavik.desktop");
  veltra::testing::run_until_idle();
  EXPECT_NE(log_.str().find("[ChatOAuthMac] error: no browser"), std::string::npos);

  page_reachable_ = false;
  // The failed launch did not end the session, so its callback still completes it. True is
  // returned before delivery is tried; an unreachable page shows only in the log.
  EXPECT_TRUE(complete_sign_in_session("chat.tavik.desktop://auth/callback"));
  veltra::testing::run_until_idle();
  EXPECT_NE(log_.str().find("[ChatOAuthMac] callback could not reach the active web view"),
            std::string::npos);
}

TEST(OAuthCallbackEventScript, QuotesTheUrlAsJson) {
  std::string url = R"(chat.tavik.desktop://auth/callback?a="x"&b='y'&c=\</script>)";
  auto script = oauth_callback_event_script(url);
  ASSERT_TRUE(script);
  const std::string head =
      "window.dispatchEvent(\n    new CustomEvent(\"app:oauth-callback-url\", { detail: ";
  const std::string tail = " })\n);";
  ASSERT_TRUE(script->starts_with(head));
  ASSERT_TRUE(script->ends_with(tail));
  // Cutting off head and tail leaves the JSON alone, so parsing it back proves that the quotes,
  // backslash and markup survived.
  std::string detail = script->substr(head.size(), script->size() - head.size() - tail.size());
  EXPECT_EQ(nlohmann::json::parse(detail), (nlohmann::json{{"url", url}}));
  // The byte 0xff never occurs in UTF-8, so the strict dump throws and no script is built.
  EXPECT_FALSE(oauth_callback_event_script("bad \xff utf-8"));
  // These three bytes are U+2028, a line separator that older JavaScript engines reject inside a
  // string literal; it must appear as an escape.
  EXPECT_NE(oauth_callback_event_script("x://\xe2\x80\xa8")->find("\\u2028"), std::string::npos);
}

}  // namespace
}  // namespace tavik::oauth_bridge
