#include "src/ui/app/shell_handlers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/app/app_shell.h"
#include "src/ui/app/testing/stored_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/active_chat/active_chat.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/pending_signup.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/reactive.h"
#include "wire/outbound_frames.h"

namespace tavik::app {
namespace {

using testing::store_me;
using testing::store_pending_signup;
using testing::store_session;
using veltra::testing::element_children;
using veltra::testing::TestDom;

AppScreen home(HomeTab tab) { return AppScreen{screens::Home{tab}}; }

ContactTarget target(std::string account_id, std::string name) {
  ContactTarget t;
  t.account_id = std::move(account_id);
  t.display_name = std::move(name);
  return t;
}

AppScreen chat(std::string chat_id, std::uint8_t return_tab,
               std::optional<std::pair<std::string, std::string>> group = std::nullopt) {
  screens::Chat c;
  c.chat_id = std::move(chat_id);
  c.title = "Chat";
  c.group = std::move(group);
  c.return_tab = return_tab;
  return AppScreen{std::move(c)};
}

void mark_chat_open() {
  chat_view::CHAT_VIEW_ACTIVE.set(true);
  chat_view::OPEN_CHAT_ID.set("app-dm:a-b");
  ui_flags::RETURN_SCREEN.set(AppScreen{screens::Account{}});
}

bool chat_was_reset() { return !chat_view::CHAT_VIEW_ACTIVE.peek() && !ui_flags::RETURN_SCREEN.peek(); }

// The shell with its stand-ins, driven through their controls.
class ShellNavigation : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    drain();
    dom_.reset();
    wire::install_realtime_channel_hooks({});
    app_client_store::testing::start_fresh_account();
  }

  void mount_at(AppScreen start) {
    drain();
    dom_.emplace(AppShellAt, AppShellAtProps{std::move(start)});
  }
  // A channel screen starts the member-roles reconcile, whose retries sleep on
  // this view's virtual clock: run them out before the clock goes.
  void drain() {
    for (int i = 0; dom_ && i < 6; ++i) {
      veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(10));
      dom_->advance(10'000);
    }
  }
  std::string shown() const {
    const auto kids = element_children(dom_->node(*dom_->find_by_id("app-frame")));
    const veltra::DomNode* node = kids.at(1);
    if (!node->attribute("id")) node = element_children(*element_children(*node).at(0)).at(0);
    const std::string* id = node->attribute("id");
    return id ? *id : std::string();
  }
  void click_tab(std::size_t n) {
    const auto kids = element_children(dom_->node(*dom_->find_by_id("app-frame")));
    const auto bar = element_children(*element_children(*kids.at(1)).at(1));
    dom_->click(bar.at(n)->id());
  }
  // The round button at the right of the "Chats List" bar.
  void open_chat_list_menu() {
    const auto& area = dom_->node(*dom_->find_by_id("chat-list-top-bar"));
    const auto* bar = element_children(area).at(0);
    dom_->click(element_children(*element_children(*bar).at(2)).at(0)->id());
  }
  void click_back() {
    if (shown() == "screen-channel-select") {
      auto back = dom_->find_by_attribute("class", "rail-back");
      ASSERT_TRUE(back);
      dom_->click(*back);
      return;
    }
    // The chat view's back control has its own id; other screens keep theirs first in the top bar.
    if (auto chat_back = dom_->find_by_id("chat-back")) {
      dom_->click(*chat_back);
      return;
    }
    const auto& root = dom_->node(*dom_->find_by_id(shown()));
    const auto* bar = element_children(root).at(0);
    dom_->click(element_children(*element_children(*bar).at(0)).at(0)->id());
  }
  void press(std::string_view control) {
    if (control.starts_with("chat-list-")) open_chat_list_menu();
    auto id = dom_->find_by_id(control);
    ASSERT_TRUE(id) << control << " on " << shown();
    dom_->click(*id);
  }

  std::optional<TestDom> dom_;
};

TEST_F(ShellNavigation, OnlySettingsForgetsTheOpenChat) {
  store_session("tavikaccountid5");
  // Tab bar entries: Home, Chats, Brainrots, Settings.
  const struct {
    std::size_t entry;
    const char* screen;
    bool resets;
  } cases[] = {{0, "screen-home-feed", false},
               {1, "screen-chat-list", false},
               {2, "screen-collectibles", false},
               {3, "screen-contacts", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    mount_at(home(HomeTab::Chats));
    mark_chat_open();
    click_tab(c.entry);
    EXPECT_EQ(shown(), c.screen);
    EXPECT_EQ(chat_was_reset(), c.resets);
  }
  // The account screen's back lands on Settings and forgets the chat too.
  mount_at(AppScreen{screens::Account{}});
  mark_chat_open();
  click_back();
  EXPECT_EQ(shown(), "screen-contacts");
  EXPECT_TRUE(chat_was_reset());
}

TEST_F(ShellNavigation, BackFromChatsAndChannels) {
  const struct {
    const char* what;
    AppScreen start;
    bool from_home;
    const char* lands;
  } cases[] = {
      {"a chat opened from the Home feed returns Home", chat("c1", 1), true, "screen-home-feed"},
      {"the flag was used up: its return tab", chat("c1", 1), false, "screen-chat-list"},
      {"a chat without a tab lands on Chats", chat("c1", kNoReturnTab), false, "screen-chat-list"},
      {"a chat of a group reopens its channel list", chat("c1", 1, std::pair{"g1", "General"}), false,
       "screen-channel-select"},
      {"a channel list opened from Home returns Home",
       AppScreen{screens::ChannelSelect{"g1", "G", true, true}}, true, "screen-home-feed"},
      {"a channel list without a tab lands on Chats",
       AppScreen{screens::ChannelSelect{"g1", "G", true, true}}, false, "screen-chat-list"},
      {"a group chat returns to its channel list", AppScreen{screens::GroupChat{"g1", "c1", true}}, false,
       "screen-channel-select"},
  };
  store_session("tavikaccountid5");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui_flags::CHAT_OPENED_FROM_HOME.set(c.from_home);
    mount_at(c.start);
    click_back();
    EXPECT_EQ(shown(), c.lands);
    EXPECT_FALSE(ui_flags::CHAT_OPENED_FROM_HOME.peek()) << "used once";
  }
}

TEST_F(ShellNavigation, ArchivesFollowLawEnforcementModeAndWhatWasImported) {
  store_session("tavikaccountid5");
  const struct {
    const char* what;
    AppScreen start;
    const char* control;
    bool le_mode;
    const char* lands;
  } cases[] = {
      {"no archive yet: the import", home(HomeTab::Chats), "chat-list-archive-telegram", false,
       "screen-archive-import"},
      {"Law Enforcement: the inspected list", home(HomeTab::Chats), "chat-list-archive-wechat", true,
       "screen-le-archive-list"},
      {"import from Settings", home(HomeTab::Settings), "settings-entry-import-from-whatsapp", false,
       "screen-archive-import"},
      {"import in Law Enforcement mode", home(HomeTab::Settings), "settings-entry-import-from-whatsapp", true,
       "screen-le-archive-list"},
      {"an import that left nothing returns to Chats", AppScreen{screens::ArchiveImport{1}},
       "archive-import-back", false, "screen-chat-list"},
      {"the list imports again", AppScreen{screens::ArchiveList{2}}, "archive-list-import", false,
       "screen-archive-import"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Law Enforcement mode begun in this run: one left from the last run
    // ends at start when it cannot be resumed.
    le_mode::LE_SESSION_ACTIVE.set(false);
    mount_at(c.start);
    le_mode::LE_SESSION_ACTIVE.set(c.le_mode);
    dom_->settle();
    press(c.control);
    EXPECT_EQ(shown(), c.lands);
  }
  le_mode::LE_SESSION_ACTIVE.set(false);
  mount_at(AppScreen{screens::ArchiveList{2}});
  click_back();
  EXPECT_EQ(shown(), "screen-chat-list");
  mount_at(AppScreen{screens::LeArchiveConversation{"a1", 2}});
  click_back();
  EXPECT_EQ(shown(), "screen-le-archive-list");
  click_back();
  EXPECT_EQ(shown(), "screen-chat-list") << "where the inspected archives were opened from";
}

TEST_F(ShellNavigation, AnEndedSessionCountsAsNoAccount) {
  const struct {
    const char* what;
    bool session;
    bool cached_me;
    bool stamp;
    const char* after_onboarding;
    const char* after_resume;
  } cases[] = {
      {"no account", false, false, false, "screen-sign-in", "screen-sign-in"},
      {"a ban kept the record", false, true, true, "screen-sign-in", "screen-sign-in"},
      {"only the cached record", false, true, false, "screen-home-feed", "screen-contacts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app_client_store::testing::start_fresh_account();
    if (c.session) store_session("tavikaccountid5");
    if (c.cached_me) store_me("tavikaccountid5", "five");
    if (c.stamp) local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000");
    // The onboarding screen's hand-over, called as the screen calls it.
    veltra::detail::OwnedCell<AppScreen> onboarded{AppScreen{screens::Onboarding{}}};
    ShellHandlers(veltra::Signal<AppScreen>(onboarded.ref())).onboarding_done();
    const bool to_home = std::string(c.after_onboarding) == "screen-home-feed";
    EXPECT_EQ(veltra::Signal<AppScreen>(onboarded.ref()).peek(),
              to_home ? home(HomeTab::Home) : AppScreen{screens::SignIn{}});
    // The sign-in screen does not offer the resume: the handler is called as
    // a screen would.
    veltra::detail::OwnedCell<AppScreen> resumed{AppScreen{screens::SignIn{}}};
    mark_chat_open();
    ShellHandlers(veltra::Signal<AppScreen>(resumed.ref())).resume_signed_in();
    const bool resumes = std::string(c.after_resume) != "screen-sign-in";
    EXPECT_EQ(veltra::Signal<AppScreen>(resumed.ref()).peek(),
              resumes ? home(HomeTab::Settings) : AppScreen{screens::SignIn{}});
    EXPECT_EQ(chat_was_reset(), resumes);
    veltra::testing::run_until_idle();  // the post-onboarding task fails without a session
  }
}

TEST_F(ShellNavigation, SignOutFromSettingsShowsSignInAndStaysSignedOut) {
  store_session("tavikaccountid5");
  store_me("tavikaccountid5", "five");
  int closes = 0;
  wire::install_realtime_channel_hooks({.open = {}, .close = [&] { ++closes; }, .wake_flusher = {}});
  mount_at(home(HomeTab::Settings));
  press("settings-entry-account");
  EXPECT_EQ(shown(), "screen-account");
  click_back();
  EXPECT_EQ(shown(), "screen-contacts");
  // The sign-out chip asks first; "Log Out" signs out.
  dom_->click(*dom_->find_by_attribute("data-app-test", "settings-sign-out"));
  EXPECT_EQ(shown(), "screen-contacts");
  dom_->click(*dom_->find_by_attribute("data-app-test", "settings-log-out-confirm"));
  EXPECT_EQ(shown(), "screen-sign-in");
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(initial_screen(), AppScreen{screens::SignIn{}}) << "the next start";
  dom_->click(*dom_->find_by_attribute("data-app-test", "login-le-toggle"));  // the shield toggle
  EXPECT_EQ(shown(), "screen-le-sign-in");
  EXPECT_TRUE(dom_->find_by_id("screen-sign-in")) << "the sign-in screen inside the red one";
  dom_->click(*dom_->find_by_attribute("data-app-test", "le-login-back"));
  EXPECT_EQ(shown(), "screen-sign-in");
}

// The handlers called as a screen would, against the stand-in service.
class ShellActions : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // {"tavikaccountid":"tavikaccountid7"}: the stand-in reads the account from the token.
    sign_in("h.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.s");
    // The page lets every script go at once (the time-zone detection after an
    // applied account record would wait for it).
    page_.on_evaluate([](veltra::testing::FakeScript& script) { script.page_drop(); });
  }
  void TearDown() override {
    // An applied account record starts the user-state pull in the background.
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); },
                               std::chrono::seconds(10));
    veltra::testing::run_until_idle();
    install_shell_handler_hooks({});
    StandInTest::TearDown();
  }
  ShellHandlers handlers() const { return ShellHandlers(screen()); }
  veltra::Signal<AppScreen> screen() const { return veltra::Signal<AppScreen>(cell_.ref()); }
  const screens::Chat* shown_chat() const { return std::get_if<screens::Chat>(&screen().peek().kind); }

  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  veltra::detail::OwnedCell<AppScreen> cell_{AppScreen{screens::Home{HomeTab::Chats}}};
};

TEST_F(ShellActions, AChatOpenedFromAViewReturnsWhereTheUserWas) {
  struct Case {
    const char* name;
    AppScreen from;
    HomeTab back_to;
  };
  screens::Chat opened_from_home;
  opened_from_home.chat_id = "app-dm:tavikaccountid7-tavikaccountid9";
  opened_from_home.return_tab = static_cast<std::uint8_t>(HomeTab::Home);
  const Case cases[] = {
      {"a mention on Home", home(HomeTab::Home), HomeTab::Home},
      {"a mention in a chat opened from Home", AppScreen{opened_from_home}, HomeTab::Home},
      {"a mention in a chat opened from Chats", home(HomeTab::Chats), HomeTab::Chats},
  };
  for (const Case& c : cases) {
    screen().set(c.from);
    handlers().open_chat_from_view("self", "Self");
    ASSERT_TRUE(shown_chat()) << c.name;
    EXPECT_EQ(shown_chat()->return_tab, static_cast<std::uint8_t>(c.back_to)) << c.name;
  }
}

// Back from a direct chat a group channel's mention opened returns to that
// channel; from a channel a reply to a Home line opened, to Home.
TEST_F(ShellActions, BackReturnsToTheChannelOrHomeTheChatWasOpenedFrom) {
  screens::Chat channel;
  channel.chat_id = "0000000a-0000-4000-8000-000000000001";
  channel.title = "general";
  channel.group = std::pair("grp-garden", "Garden Club");
  channel.return_tab = static_cast<std::uint8_t>(HomeTab::Chats);
  for (const AppScreen& from :
       {AppScreen{channel}, AppScreen{screens::GroupChat{"grp-garden", channel.chat_id}}}) {
    screen().set(from);
    handlers().open_chat_from_view("app-dm:tavikaccountid7-tavikaccountid9", "Casey");
    ASSERT_TRUE(shown_chat());
    EXPECT_FALSE(shown_chat()->group);
    ASSERT_TRUE(shown_chat()->back_to);
    handlers().chat_back(*shown_chat());
    EXPECT_EQ(screen().peek(), from);
  }

  screens::Chat replied = channel;
  replied.return_tab = static_cast<std::uint8_t>(HomeTab::Home);
  replied.focus_message_id = 900;
  replied.reply_to_focus = true;
  ui_flags::CHAT_OPENED_FROM_HOME.set(true);
  screen().set(AppScreen{replied});
  handlers().chat_back(replied);
  EXPECT_EQ(screen().peek(), home(HomeTab::Home));
  EXPECT_FALSE(ui_flags::CHAT_OPENED_FROM_HOME.peek());
}

TEST_F(ShellActions, ALawEnforcementSignInTurnsTheModeOnAndTakesTheFocusOffTheForm) {
  screen().set(AppScreen{screens::LeSignIn{}});
  handlers().le_signed_in();
  EXPECT_EQ(screen().peek(), home(HomeTab::Home));
  EXPECT_TRUE(le_mode::load_le_session_active()) << "stored";
  EXPECT_TRUE(ui_flags::SIGN_IN_PREPARATION_OPEN.peek());
  bool blurred = false;
  for (const auto& script : page_.scripts()) blurred |= script->source() == kBlurActiveElementScript;
  EXPECT_TRUE(blurred);
}

TEST_F(ShellActions, SignedInGoesToOnboardingOrHomeAndFinishesTheProfileCheck) {
  int refreshes = 0;
  int bootstraps = 0;
  install_shell_handler_hooks({.refresh_collectibles = [&]() -> veltra::Task<void> {
                                 ++refreshes;
                                 co_return;
                               },
                               .spawn_session_bootstrap = [&] { ++bootstraps; },
                               .reopenable_chat_list_entry = {}});
  const struct {
    const char* what;
    bool pending;
    const char* username;
    AppScreen lands;
    bool onboarding_request;
    int refreshes;
  } cases[] = {
      {"a pending sign-up", true, "seven", AppScreen{screens::Onboarding{}}, false, 0},
      {"a finished profile", false, "seven", home(HomeTab::Home), false, 1},
      {"a profile without a user name", false, "", AppScreen{screens::Onboarding{}}, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    refreshes = bootstraps = 0;
    ui_flags::ONBOARDING_REQUEST.set(false);
    ui_flags::SIGN_IN_PREPARATION_OPEN.set(false);
    le_mode::LE_SESSION_ACTIVE.set(true);
    if (c.pending)
      store_pending_signup();
    else
      app_client_store::remove_value("app_pending_signup");
    stand_in().put_state("me/tavikaccountid7", {{"username", c.username}, {"display_name", "Seven"}});
    screen().set(AppScreen{screens::SignIn{}});
    const std::size_t scripts = page_.scripts().size();

    handlers().signed_in();
    EXPECT_EQ(page_.scripts().size(), scripts + 1);
    EXPECT_EQ(page_.last()->source(), kBlurActiveElementScript);
    EXPECT_FALSE(le_mode::is_le_mode_active());
    EXPECT_TRUE(ui_flags::SIGN_IN_PREPARATION_OPEN.peek());
    if (!c.pending) EXPECT_EQ(screen().peek(), home(HomeTab::Home)) << "at once";
    ASSERT_TRUE(
        veltra::testing::run_until([&] { return refreshes == c.refreshes && bootstraps == c.refreshes; }));
    veltra::testing::run_until_idle();
    EXPECT_EQ(screen().peek(), c.lands);
    EXPECT_EQ(ui_flags::ONBOARDING_REQUEST.peek(), c.onboarding_request);
  }
}

TEST_F(ShellActions, ProfilesFromAChatOpenTheAccountForOneselfAndACardOtherwise) {
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid7");
  me.set_username("Seven");
  me.set_display_name("Seven S");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  const AppScreen from = chat("app-dm:x", 1);
  for (const char* self : {"You", " @seven ", "Seven S"}) {
    SCOPED_TRACE(self);
    screen().set(from);
    handlers().open_profile_from_chat(target("tavikaccountid7", self));
    EXPECT_EQ(screen().peek(), AppScreen{screens::Account{}});
  }
  screen().set(from);
  ContactTarget nine = target("tavikaccountid9", "Nine");
  nine.text_a = "a";
  nine.number = 5;
  nine.byte = 2;
  handlers().open_profile_from_chat(nine);
  const auto* card = std::get_if<screens::Contact>(&screen().peek().kind);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->account_id, "tavikaccountid9");
  EXPECT_EQ(card->text_a, "a");
  EXPECT_EQ(card->number, 300u);
  EXPECT_EQ(card->byte, 2);
  EXPECT_EQ(*card->return_screen, from);

  // A screen-copy card needs an account id; anything else stays put.
  screen().set(from);
  handlers().navigate_with_screen_copy_handler(target("nine", "Nine"));
  EXPECT_EQ(screen().peek(), from);
}

TEST_F(ShellActions, TheCardsMessageButtonOpensTheDmOrSaysItCannot) {
  // Nobody by that name: the notice, and the card stays.
  const AppScreen card = AppScreen{screens::Account{}};
  screen().set(card);
  handlers().open_chat_from_shell_action("nobody-here");
  ASSERT_TRUE(veltra::testing::run_until([] { return ui_flags::DM_RESOLVE_NOTICE.peek().has_value(); }));
  EXPECT_EQ(*ui_flags::DM_RESOLVE_NOTICE.peek(), ui_flags::kDmResolveRetry);
  EXPECT_EQ(screen().peek(), card);

  // A cached profile: the DM opens at once under its provisional id.
  store::CachedContact nine;
  nine.set_tavikaccountid("tavikaccountid9");
  nine.set_display_name("Nine");
  nine.set_username("nine");
  api::store_cached_contact(nine);
  handlers().open_chat_from_shell_action("nine");
  ASSERT_TRUE(veltra::testing::run_until([&] { return shown_chat() != nullptr; }));
  EXPECT_EQ(shown_chat()->title, "Nine");
  // The room is resolved in the background; the test ends once it is, so the
  // lookup cannot answer into the next test.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return shown_chat() && shown_chat()->chat_id == "app-dm:tavikaccountid7-tavikaccountid9"; }));
  EXPECT_EQ(shown_chat()->title, "Nine");
}

TEST_F(ShellActions, LawEnforcementOpensOnlyWithAnInspection) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  const AppScreen before = home(HomeTab::Chats);
  screen().set(before);
  handlers().open_group_from_chats("g1", "Group");
  EXPECT_EQ(screen().peek(), before) << "no inspection: nothing";

  store::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid9");
  le_mode::LE_INSPECTING.set(target);
  handlers().open_group_from_chats("g1", "Group");
  EXPECT_EQ(screen().peek(), (AppScreen{screens::LeChannelSelect{"tavikaccountid9", "g1", "Group", 1}}));
  // Back from the inspected lists goes where they were opened.
  handlers().le_channel_select_back();
  EXPECT_EQ(screen().peek(), home(HomeTab::Chats)) << "the channel list opened from Chats";
  handlers().open_le_channel_select("tavikaccountid9", "g1", "Group");
  handlers().le_channel_select_back();
  EXPECT_EQ(screen().peek(), home(HomeTab::Home)) << "the channel list opened from the search";
  handlers().open_archives(0);
  EXPECT_EQ(screen().peek(), (AppScreen{screens::LeArchiveList{0}}));
  handlers().le_archive_list_back();
  EXPECT_EQ(screen().peek(), home(HomeTab::Chats)) << "the archive list opened from the Chats menu";
  screen().set(before);

  handlers().open_chat_from_shell_action("tavikaccountid12");
  ASSERT_TRUE(shown_chat());
  EXPECT_EQ(shown_chat()->chat_id, "app-dm:tavikaccountid12-tavikaccountid9");
  EXPECT_EQ(shown_chat()->return_tab, 0);

  // A direct chat of the Chats tab opens as it is, read-only, and a channel
  // goes back to the inspected chats.
  handlers().open_chat_from_chats("app-dm:tavikaccountid9:tavikaccountid12", "Twelve");
  ASSERT_TRUE(shown_chat());
  EXPECT_EQ(shown_chat()->chat_id, "app-dm:tavikaccountid9:tavikaccountid12");
  EXPECT_EQ(shown_chat()->title, "Twelve");
  EXPECT_FALSE(shown_chat()->group);
  const AppScreen dm_open = screen().peek();
  handlers().open_chat_from_chats("self", "Self (Only You)");
  EXPECT_EQ(screen().peek(), dm_open) << "the inspector's own notes stay shut";
  handlers().open_channel_chat("ch-1", "plans", std::pair<std::string, std::string>("g1", "Group"));
  handlers().chat_back(*shown_chat());
  EXPECT_EQ(screen().peek(), home(HomeTab::Chats));
  le_mode::exit_le_mode();
}

}  // namespace
}  // namespace tavik::app
