/*
 * Mounts the gates in one component and checks which screen they leave behind. Tests change a
 * request through act() or the screen through navigate(), both of which settle the DOM so that the
 * effects have run before shown() is read. The gates share one screen signal, as each of them may
 * write it.
 */
#include "src/ui/app_background/host/screen_gates.h"

#include <gtest/gtest.h>

#include <optional>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/archives/archive_import_request.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/settings/settings_page.h"
#include "src/ui/state/active_chat/active_chat_reset.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::app_background {
namespace {

using app::AppScreen;
using app::HomeTab;
using local_store::testing::sign_in_as;
namespace screens = app::screens;

// Refers to the signal made inside Gates, so it is usable only while dom_ is mounted.
std::optional<veltra::Signal<AppScreen>> g_screen;

// The four gates as the host runs them, over a screen of their own.
veltra::Element Gates() {
  auto screen = veltra::use_signal([] { return AppScreen{screens::Home{HomeTab::Chats}}; });
  g_screen = screen;
  veltra::use_effect([screen] { archive_import_gate(screen); });
  // One effect for each gate, so a changed request runs only the gates that read it.
  veltra::use_effect([screen] { sign_in_request_gate(screen); });
  veltra::use_effect([screen] { onboarding_gate(screen); });
  veltra::use_effect([screen] { open_birthday_settings_effect(screen); });
  return veltra::html::div({});
}

AppScreen home(HomeTab tab) { return AppScreen{screens::Home{tab}}; }

class ScreenGatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    dom_.emplace(Gates);
  }
  // The component goes before the handle to its signal, and the account is reset last for whatever
  // test comes next.
  void TearDown() override {
    dom_.reset();
    g_screen.reset();
    app_client_store::testing::start_fresh_account();
  }
  // Writes the screen as a handler does, then lets the effects run.
  void navigate(AppScreen next) {
    g_screen->set(std::move(next));
    dom_->settle();
  }
  // Makes a change to some signal other than the screen. The effects run in the settle, so several
  // writes inside one `fn` are seen together.
  template <typename F>
  void act(F fn) {
    fn();
    dom_->settle();
  }
  AppScreen shown() const { return g_screen->peek(); }

  std::optional<veltra::testing::TestDom> dom_;
};

TEST_F(ScreenGatesTest, AnArchiveRequestHoldsTheScreenUntilItIsCleared) {
  act([] { archives::ARCHIVE_IMPORT_REQUEST.set(archives::ArchiveImportRequest{.source = 1}); });
  EXPECT_EQ(shown(), AppScreen{screens::ArchiveImport{1}});
  // Settings is written first and the gate then puts ArchiveImport back within the same settle, so
  // only the end state can be checked.
  navigate(home(HomeTab::Settings));
  EXPECT_EQ(shown(), AppScreen{screens::ArchiveImport{1}}) << "navigation is turned back";
  act([] { archives::ARCHIVE_IMPORT_REQUEST.set(std::nullopt); });
  // Clearing the request moves nothing by itself; the screen leaves the import only with this
  // navigation.
  navigate(home(HomeTab::Settings));
  EXPECT_EQ(shown(), home(HomeTab::Settings));
}

TEST_F(ScreenGatesTest, EachSignInRequestShowsSignInOnceAndLowersTheFlag) {
  // Two rounds from different screens show that the flag works again after it was lowered, and
  // that the screen before does not matter.
  for (const AppScreen& before : {home(HomeTab::Home), AppScreen{screens::Account{}}}) {
    navigate(before);
    act([] { ui_flags::SIGN_IN_SCREEN_REQUEST.set(true); });
    EXPECT_EQ(shown(), AppScreen{screens::SignIn{.hold_stored_session = true}});
    EXPECT_FALSE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
    navigate(home(HomeTab::Chats));
    EXPECT_EQ(shown(), home(HomeTab::Chats)) << "a lowered flag holds nothing";
  }
}

TEST_F(ScreenGatesTest, OnboardingNeedsAnAccountAndNoLawEnforcementMode) {
  act([] { ui_flags::ONBOARDING_REQUEST.set(true); });
  EXPECT_EQ(shown(), home(HomeTab::Chats)) << "no account";
  // The request is still raised here and an account now exists, yet nothing the gate subscribes to
  // has changed.
  sign_in_as("tavikaccountid7", "token");
  dom_->settle();
  EXPECT_EQ(shown(), home(HomeTab::Chats)) << "a sign-in alone does not re-run the gate";

  // The flag has to go down first: it is still true, and only a change of it makes the gate look
  // at the account and the mode again.
  act([] { ui_flags::ONBOARDING_REQUEST.set(false); });
  act([] { le_mode::LE_SESSION_ACTIVE.set(true); });
  act([] { ui_flags::ONBOARDING_REQUEST.set(true); });
  EXPECT_EQ(shown(), home(HomeTab::Chats)) << "Law Enforcement mode";

  // The same down and up again, now with an account and the mode off, so both conditions hold when
  // the gate runs.
  act([] { ui_flags::ONBOARDING_REQUEST.set(false); });
  act([] { le_mode::LE_SESSION_ACTIVE.set(false); });
  act([] { ui_flags::ONBOARDING_REQUEST.set(true); });
  EXPECT_EQ(shown(), AppScreen{screens::Onboarding{}});
  EXPECT_TRUE(ui_flags::ONBOARDING_REQUEST.peek()) << "the gate never clears the flag";
}

TEST_F(ScreenGatesTest, AnUnverifiedAgeClosesTheChatAndOpensTheBirthdayPage) {
  screens::Chat chat;
  chat.chat_id = "chat-1";
  navigate(AppScreen{chat});
  // The gate does not write RETURN_SCREEN itself, so finding it empty afterwards shows that the
  // active chat reset ran.
  ui_flags::RETURN_SCREEN.set(home(HomeTab::Home));
  act([] { ui_flags::LOBBY_AGE_UNVERIFIED.set(true); });
  EXPECT_EQ(shown(), home(HomeTab::Settings));
  EXPECT_EQ(settings::SETTINGS_PAGE.peek(), "Birthday");
  EXPECT_FALSE(ui_flags::RETURN_SCREEN.peek().has_value());
  EXPECT_FALSE(ui_flags::LOBBY_AGE_UNVERIFIED.peek());
}

}  // namespace
}  // namespace tavik::app_background
