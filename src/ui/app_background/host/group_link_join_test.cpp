#include "src/ui/app_background/host/group_link_join.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/group_link_open/pending_group_link_slug.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::app_background {
namespace {

using app::AppScreen;
namespace screens = app::screens;

constexpr const char* kCode = "abcdefghjk";

// Handle to the component's screen signal, filled at each render so that tests can write the
// screen from outside.
std::optional<veltra::Signal<AppScreen>> g_screen;

veltra::Element JoinHost() {
  auto screen = veltra::use_signal([] { return AppScreen{screens::SignIn{}}; });
  g_screen = screen;
  veltra::use_effect([screen] { spawn_group_link_join_task(screen); });
  return veltra::html::div({});
}

class GroupLinkJoinTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    dom_.emplace(JoinHost);
  }
  void TearDown() override {
    // The condition is never true, so this runs the loop for the whole 50 ms, giving a spawned
    // join time to finish while the screen signal still exists.
    veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
    dom_.reset();
    g_screen.reset();
    StandInTest::TearDown();
  }
  void show(AppScreen next) {
    g_screen->set(std::move(next));
    dom_->settle();
  }
  void offer(const std::string& code) {
    group_link_open::PENDING_GROUP_LINK_SLUG.set(code);
    dom_->settle();
  }
  static std::size_t joins() {
    return stand_in().requests("chat_api", std::string("/v1/group-links/") + kCode + "/join").size();
  }

  std::optional<veltra::testing::TestDom> dom_;
};

TEST_F(GroupLinkJoinTest, ACodeWaitsForAScreenPastSignInAndIsJoinedOnce) {
  offer(kCode);
  // The code was offered on SignIn already; each of the three entry screens must leave it in the
  // signal.
  for (const AppScreen& entry :
       {AppScreen{screens::SignIn{}}, AppScreen{screens::LeSignIn{}}, AppScreen{screens::Onboarding{}}}) {
    show(entry);
    EXPECT_EQ(group_link_open::PENDING_GROUP_LINK_SLUG.peek(), kCode);
  }
  show(AppScreen{screens::Home{app::HomeTab::Chats}});
  EXPECT_EQ(group_link_open::PENDING_GROUP_LINK_SLUG.peek(), "");
  ASSERT_TRUE(veltra::testing::run_until([] { return joins() == 1; }));
  // Another screen change re-runs the effect, and the count stays at one because the code was
  // taken.
  show(AppScreen{screens::Home{app::HomeTab::Home}});
  EXPECT_EQ(joins(), 1u);
}

TEST_F(GroupLinkJoinTest, NothingIsJoinedSignedOutInLawEnforcementModeOrForAnInvalidCode) {
  show(AppScreen{screens::Home{app::HomeTab::Chats}});
  le_mode::LE_SESSION_ACTIVE.set(true);
  offer(kCode);
  EXPECT_EQ(group_link_open::PENDING_GROUP_LINK_SLUG.peek(), kCode) << "Law Enforcement mode";
  le_mode::LE_SESSION_ACTIVE.set(false);

  // The invalid code replaces kCode before the next settle, so kCode is not left waiting once the
  // mode is off.
  offer("abc");
  EXPECT_EQ(group_link_open::PENDING_GROUP_LINK_SLUG.peek(), "abc") << "an invalid code stays";

  // The mode is off and the screen is past sign-in here, so the missing account alone holds the
  // valid code back.
  app_client_store::testing::start_fresh_account();  // signed out
  offer(kCode);
  EXPECT_EQ(group_link_open::PENDING_GROUP_LINK_SLUG.peek(), kCode) << "signed out";
  EXPECT_EQ(joins(), 0u);
}

}  // namespace
}  // namespace tavik::app_background
