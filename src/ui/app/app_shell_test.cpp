/*
 * Mounts the shell in a test DOM over a freshly reset account and checks what it shows as stored
 * data, signals and clicks change. The fixture finds the current screen by its place inside the
 * app frame, so its helpers depend on the order of the frame's children. What decides the first
 * screen is stored before the mount, since it is read there; a test that changes a signal
 * afterwards settles the DOM before it checks the result.
 */
#include "src/ui/app/app_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/app/shell_styles.h"
#include "src/ui/app/testing/stored_account.h"
#include "src/ui/call_runtime/dispatch_wire_frame.h"
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/components/server_card/server_card_signal.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/pending_signup.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_content/saved_messages.h"
#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "wire/wire_frame_codec.h"

namespace tavik::app {
namespace {

using testing::store_me;
using testing::store_pending_signup;
using testing::store_session;
using veltra::testing::element_children;
using veltra::testing::TestDom;

class AppShellTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  // The view's pending work is run out first, while its account data still stands; then the push
  // and the stored data are reset for the next test.
  void TearDown() override {
    drain();
    // An empty function replaces the push that a test may have installed, such as the one that
    // counts in a local variable.
    app_switches::install_user_state_push({});
    app_client_store::testing::start_fresh_account();
  }

  void mount() { dom_.emplace(AppShell); }
  // The emplace destroys the earlier view together with its clock, so drain comes before it.
  void mount_at(AppScreen start) {
    drain();
    dom_.emplace(AppShellAt, AppShellAtProps{std::move(start)});
  }
  // A channel screen starts the member-roles reconcile, whose retries sleep on
  // this view's virtual clock: run them out before the clock goes.
  void drain() {
    // Each turn runs real work for up to 10 ms, then moves the virtual clock by 10 s: 60 s in all.
    // The predicate never holds, so run_until ends by its time limit. With no view mounted the
    // loop does not run.
    for (int i = 0; dom_ && i < 6; ++i) {
      veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(10));
      dom_->advance(10'000);
    }
  }
  std::string shown_screen_id() const {
    const auto* frame = &dom_->node(*dom_->find_by_id("app-frame"));
    const auto kids = element_children(*frame);
    // Child 0 of the frame is the safe-area bar, child 1 the screen. A screen other than a home
    // one carries its id there; the home frame has none, which is how the two are told apart.
    const veltra::DomNode* node = kids.at(1);
    // A home screen sits in the home frame: frame > content > screen.
    if (!node->attribute("id")) node = element_children(*element_children(*node).at(0)).at(0);
    const std::string* id = node->attribute("id");
    return id ? *id : std::string();
  }
  bool has_tab_bar() const {
    const auto kids = element_children(dom_->node(*dom_->find_by_id("app-frame")));
    // The home frame has two children, the content and the tab bar.
    return !kids.at(1)->attribute("id") && element_children(*kids.at(1)).size() == 2;
  }
  // The n-th entry of the tab bar (Home, Chats, Brainrots, Settings).
  void click_tab(std::size_t n) {
    const auto kids = element_children(dom_->node(*dom_->find_by_id("app-frame")));
    const auto bar = element_children(*element_children(*kids.at(1)).at(1));
    dom_->click(bar.at(n)->id());
  }
  // The back button of a stand-in's top bar.
  void click_back(std::string_view screen_id) {
    // The chat view's back control has its own id; other screens keep theirs first in the top bar.
    if (auto chat_back = dom_->find_by_id("chat-back")) {
      dom_->click(*chat_back);
      return;
    }
    const auto& root = dom_->node(*dom_->find_by_id(screen_id));
    const auto* bar = element_children(root).at(0);
    dom_->click(element_children(*element_children(*bar).at(0)).at(0)->id());
  }
  std::optional<TestDom> dom_;
};

// The sign-out stamp voids the cached record: with the record kept, it leads to sign-in, or to
// onboarding when a sign-up is pending. A session beats a pending sign-up.
TEST_F(AppShellTest, TheFirstScreenFollowsTheStoredSessionTheSignUpAndTheSignOutStamp) {
  struct Case {
    const char* what;
    bool session = false;
    bool cached_me = false;
    bool pending = false;
    bool stamp = false;
    const char* screen;
  } cases[] = {
      {"a session", true, false, false, false, "screen-home-feed"},
      {"a session and a pending sign-up", true, false, true, false, "screen-home-feed"},
      {"only the cached record", false, true, false, false, "screen-home-feed"},
      {"a pending sign-up", false, false, true, false, "screen-onboarding"},
      {"neither", false, false, false, false, "screen-sign-in"},
      {"a ban's stamp with the record kept", true, true, false, true, "screen-sign-in"},
      {"a stamp, the record and a pending sign-up", false, true, true, true, "screen-onboarding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one store, so each begins from an empty account, and the view is dropped at
    // the end of a case before the next reset.
    app_client_store::testing::start_fresh_account();
    if (c.session) store_session("tavikaccountid5");
    if (c.cached_me) store_me("tavikaccountid5");
    if (c.pending) store_pending_signup();
    if (c.stamp) local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000");
    mount();
    EXPECT_EQ(shown_screen_id(), c.screen);
    EXPECT_EQ(has_tab_bar(), std::string(c.screen) == "screen-home-feed");
    dom_.reset();
  }
}

TEST_F(AppShellTest, ThePageLayoutIsThreeSheetsTheFrameAndTheOverlaySlots) {
  mount();
  const auto roots = element_children(dom_->tree().root());
  // The root has 21 child nodes but 4 elements; the 17 left over are the empty slots, which hold
  // their places as nodes that are not elements.
  EXPECT_EQ(dom_->tree().root().children().size(), kShellRootNodes);
  ASSERT_EQ(roots.size(), 4u) << "the seventeen overlay slots are empty";
  EXPECT_EQ(roots[0]->tag(), "style");
  EXPECT_EQ(roots[1]->tag(), "style");
  EXPECT_NE(dom_->text(roots[1]->id()).find(".login-screen"), std::string::npos);
  EXPECT_EQ(roots[2]->tag(), "style");
  EXPECT_NE(roots[2]->html_content().find("--tc-tab-pill: rgba(255, 255, 255, 0.06);"), std::string::npos);
  EXPECT_EQ(*roots[3]->attribute("id"), "app-frame");
  // The sign-in stand-in carries the class the sign-in sheet is scoped to.
  EXPECT_EQ(*dom_->node(*dom_->find_by_id("screen-sign-in")).attribute("class"), "login-screen");
  // The keyboard-inset script is evaluated once.
  std::size_t inset_scripts = 0;
  // The marker string identifies the script; a second hit would mean that it was evaluated twice
  // in one mount.
  for (const auto& script : dom_->document().scripts())
    if (script->source().find("__appKbInsetWired") != std::string::npos) ++inset_scripts;
  EXPECT_EQ(inset_scripts, 1u);
}

// The families named in each font-family declaration of `css`, unquoted,
// generic families left out.
std::vector<std::string> named_font_families(std::string_view css) {
  static const std::set<std::string, std::less<>> generic = {"sans-serif", "serif",   "monospace",
                                                             "system-ui",  "cursive", "inherit"};
  std::vector<std::string> out;
  // The search goes on from one past the last hit, so a sheet with several declarations is read to
  // its end.
  for (std::size_t at = css.find("font-family:"); at != std::string_view::npos;
       at = css.find("font-family:", at + 1)) {
    const std::size_t begin = at + std::string_view("font-family:").size();
    // A stack ends at a semicolon or a closing brace. With neither, as in an unterminated last
    // declaration, find_first_of gives npos and substr stops at the end of the text.
    const std::string_view stack = css.substr(begin, css.find_first_of(";}", begin) - begin);
    std::size_t start = 0;
    // For "-apple-system, 'Segoe UI', sans-serif" the turns yield -apple-system and Segoe UI, and
    // sans-serif is dropped as generic. The last name finds no comma, so comma is the stack's size
    // and start moves past it, which ends the loop.
    while (start <= stack.size()) {
      const std::size_t comma = std::min(stack.find(',', start), stack.size());
      std::string name(stack.substr(start, comma - start));
      // A name of blanks alone survives this too: the first erase empties it, and in the second
      // npos + 1 is 0.
      name.erase(0, name.find_first_not_of(" \"'"));
      name.erase(name.find_last_not_of(" \"'") + 1);
      if (!name.empty() && !generic.contains(name)) out.push_back(name);
      start = comma + 1;
    }
  }
  return out;
}

// The host declares to the engine only the families kFontStackFamilies
// lists; one a stack names beside it would be searched for again at every
// size and weight of the first frame.
TEST_F(AppShellTest, EveryFamilyTheShellsFontStacksNameIsListedForTheHost) {
  mount();
  const auto roots = element_children(dom_->tree().root());
  ASSERT_GE(roots.size(), 4u);
  const std::string frame_style = *roots[3]->attribute("style");
  std::vector<std::string> named = named_font_families(roots[2]->html_content());
  const std::vector<std::string> in_frame = named_font_families(frame_style);
  named.insert(named.end(), in_frame.begin(), in_frame.end());
  // Guards against a frame style in which no family was found, which the loop below could not
  // notice.
  ASSERT_FALSE(in_frame.empty()) << frame_style;
  for (const std::string& family : named)
    EXPECT_NE(std::find(kFontStackFamilies.begin(), kFontStackFamilies.end(), family),
              kFontStackFamilies.end())
        << family;
}

TEST_F(AppShellTest, TheTabBarMovesBetweenHomeScreensAndOnlyHomeScreensHaveIt) {
  store_session("tavikaccountid5");
  mount();
  const struct {
    std::size_t tab;
    const char* screen;
  } steps[] = {
      {1, "screen-chat-list"}, {2, "screen-collectibles"}, {3, "screen-contacts"}, {0, "screen-home-feed"}};
  // The walk ends at entry 0, so Home is the current tab when the settings flag is set next.
  for (const auto& step : steps) {
    click_tab(step.tab);
    EXPECT_EQ(shown_screen_id(), step.screen);
    EXPECT_TRUE(has_tab_bar());
  }
  // The settings screen is opened by a flag and not by a tab: entry 3 shows the contacts screen.
  ui_flags::HOME_SETTINGS_OPEN.set(true);
  dom_->settle();
  EXPECT_EQ(shown_screen_id(), "screen-home-settings");
  // The flag is a global signal, so the test puts it back itself.
  ui_flags::HOME_SETTINGS_OPEN.set(false);
}

AppScreen chat(std::string chat_id, std::uint8_t return_tab) {
  screens::Chat c;
  c.chat_id = std::move(chat_id);
  c.title = "Chat";
  c.return_tab = return_tab;
  return AppScreen{std::move(c)};
}

TEST_F(AppShellTest, AChatWithOneselfShowsItsReturnTabAndOtherChatsOpen) {
  store_session("tavikaccountid5");
  store_me("tavikaccountid5", "me");
  api::DmGenesisRecord genesis;
  // The stored user name is "me". The peer's "@ME" must match it in spite of the sign and the
  // capitals, which makes this a chat with oneself.
  genesis.set_peer_username("@ME");
  api::put_dm_genesis("app-dm:self-chat", genesis);

  mount_at(chat("app-dm:self-chat", kNoReturnTab));
  EXPECT_EQ(shown_screen_id(), "screen-chat-list") << "255 reads as Chats";
  mount_at(chat("app-dm:self-chat", static_cast<std::uint8_t>(HomeTab::Brainrots)));
  EXPECT_EQ(shown_screen_id(), "screen-collectibles");

  mount_at(chat("app-dm:other", static_cast<std::uint8_t>(HomeTab::Settings)));
  EXPECT_EQ(shown_screen_id(), "screen-chat");
  EXPECT_FALSE(has_tab_bar());
  EXPECT_TRUE(dom_->find_by_id("chat-messages-scroll"));
  // In an ordinary chat the return tab is where back leads: Settings shows the contacts screen.
  click_back("screen-chat");
  EXPECT_EQ(shown_screen_id(), "screen-contacts");
}

// A direct chat opened before its DM details arrive (the room resolved with
// the peer's name) follows them: the header, and the composer's placeholder
// that names the peer, show the name once it comes. A chat begun by phone
// keeps the title it was opened with, as its chat-list row does.
TEST_F(AppShellTest, AChatOpenedBeforeItsDetailsShowsThePeersNameOnceTheyCome) {
  store_session("tavikaccountid5");
  const struct {
    const char* peer;
    const char* method;
    const char* title_after;
    const char* placeholder_after;
  } cases[] = {
      {"tavikaccountid8", "username", "Blake Rivers", "Message #blake-rivers"},
      {"tavikaccountid9", "phone number", "@blake", "Message #@blake"},
  };
  for (const auto& c : cases) {
    screens::Chat chat;
    // Each case names another peer, giving app-dm:tavikaccountid5-tavikaccountid8 and then the
    // same with 9 at the end, so the first case's details do not reach the second.
    chat.chat_id = std::string("app-dm:tavikaccountid5-") + c.peer;
    chat.title = "@blake";
    chat.return_tab = static_cast<std::uint8_t>(HomeTab::Chats);
    mount_at(AppScreen{chat});
    const auto header = [&] { return dom_->text(*dom_->find_by_id("chat-header-title")); };
    // The placeholder follows the title: "Blake Rivers" becomes blake-rivers, and "@blake" is left
    // as it is.
    const auto placeholder = [&] {
      return dom_->attribute(*dom_->find_by_id("chat-composer-input"), "placeholder");
    };
    EXPECT_EQ(header(), "@blake") << c.method;
    EXPECT_EQ(placeholder(), "Message #@blake") << c.method;

    api::DmGenesisRecord genesis;
    genesis.set_method(c.method);
    genesis.set_peer_username("blake");
    genesis.set_peer_display("Blake Rivers");
    // Written after the mount: the open chat has to notice the record without being opened again.
    api::put_dm_genesis(chat.chat_id, genesis);
    dom_->settle();
    EXPECT_EQ(header(), c.title_after) << c.method;
    EXPECT_EQ(placeholder(), c.placeholder_after) << c.method;
  }
}

// A snowflake `seconds` after the ids' epoch (2024-01-01).
std::int64_t snowflake(std::int64_t seconds) { return (seconds * 1000) << 22; }

TEST_F(AppShellTest, ASavedMessageOpensItsChatAtThatMessage) {
  store_session("tavikaccountid5");
  const std::string dm = "app-dm:tavikaccountid5-tavikaccountid8";
  std::vector<wire::ChatMessage> list;
  // Ids and send times advance together by one second per message. Both lie 40,000,000 + i seconds
  // after the start of 2024, so message 40 has the id snowflake(40,000,040).
  for (int i = 1; i <= 300; ++i) {
    wire::ChatMessage m;
    m.set_id(static_cast<std::uint32_t>(i));
    m.set_text("Message " + std::to_string(i));
    m.set_sent_at_ts(1'704'067'200 + 40'000'000 + i);
    m.set_server_message_id(snowflake(40'000'000 + i));
    list.push_back(m);
  }
  chat_local::save_chat_messages_local(dm, list);
  groups_api::SavedMessageSummary saved;
  saved.channel_id = dm;
  saved.body = "the fortieth";
  saved.source_name = "Eight";
  // The same formula with i = 40. The body differs from the stored "Message 40", so the click
  // below finds the saved entry and not the message's own text.
  saved.message_id = snowflake(40'000'040);
  user_content::SAVED_MESSAGES.set({saved});

  mount_at(AppScreen{screens::Home{HomeTab::Chats}});
  // The list's round menu button, then its Saved Messages entry.
  const auto* bar = element_children(dom_->node(*dom_->find_by_id("chat-list-top-bar"))).at(0);
  dom_->click(element_children(*element_children(*bar).at(2)).at(0)->id());
  dom_->click(*dom_->find_by_id("chat-list-view-saved"));
  dom_->click(*dom_->find_by_text("the fortieth"));

  ASSERT_EQ(shown_screen_id(), "screen-chat");
  const std::string target = std::to_string(saved.message_id);
  EXPECT_TRUE(dom_->find_by_attribute("data-server-msg-id", target))
      << "the window grew to the message, 260 rows back";
  // The scroll is checked by the script that asks for it: one must hold the quoted target id.
  bool scrolled = false;
  for (const auto& script : dom_->document().scripts())
    scrolled = scrolled || script->source().find("const targetId = \"" + target + "\"") != std::string::npos;
  EXPECT_TRUE(scrolled) << "the view scrolls to it and tints it";
}

TEST_F(AppShellTest, LiveMessagesReadInAnOpenChatLeaveNoBadgeAfterBack) {
  store_session("tavikaccountid5");
  store_me("tavikaccountid5", "me");
  const std::string dm = "app-dm:tavikaccountid5-tavikaccountid8";
  mount_at(chat(dm, static_cast<std::uint8_t>(HomeTab::Chats)));
  ASSERT_EQ(shown_screen_id(), "screen-chat");
  for (int i = 1; i <= 2; ++i) {
    dom_->advance(5'000);
    wire::WireFrame frame;
    auto* m = frame.mutable_message();
    m->set_channel_id(dm);
    // The id is the present whole second on the ids' clock, plus i. The added i keeps the two ids
    // apart even if both fell in the same second.
    m->set_message_id(snowflake((veltra::wall_clock_unix_ms() - 1'704'067'200'000) / 1000) + i);
    m->set_author_id("tavikaccountid8");
    m->set_author_slug("eight");
    m->set_body("live " + std::to_string(i));
    // Sent in its encoded form, so the frame's decoding is part of what is tested.
    call_runtime::dispatch_wire_frame(wire::encode_wire_frame(frame));
    dom_->settle();
  }
  ASSERT_TRUE(dom_->find_by_text("live 2")) << "both shown in the open chat";
  dom_->advance(5'000);
  click_back("screen-chat");
  ASSERT_EQ(shown_screen_id(), "screen-chat-list");
  // Needed before the next check: without the chat's row in the list a missing badge would prove
  // nothing.
  ASSERT_TRUE(dom_->find_by_text("live 2")) << "the chat's row";
  EXPECT_FALSE(dom_->find_by_attribute("class", "chat-row-badge-layer"))
      << "what the user read is not unread";
}

TEST_F(AppShellTest, AGroupChannelOpensTheChatViewKeyedByItsChannel) {
  wire::UserGroupRecord row;
  row.set_id("grp-1");
  row.set_name("Walkers");
  groups_api::USER_GROUPS.set({row});
  // The screen carries the group and the channel; the chat view takes the channel's id as its own,
  // and the group's goes into OPEN_CHAT_GROUP_ID.
  mount_at(AppScreen{screens::GroupChat{"grp-1", "chan-1", false}});
  EXPECT_EQ(shown_screen_id(), "screen-chat");
  EXPECT_EQ(dom_->attribute(*dom_->find_by_id("screen-chat"), "data-chat-id"), "chan-1");
  EXPECT_TRUE(dom_->find_by_text("Walkers")) << "the group's name heads its channel";
  EXPECT_FALSE(dom_->find_by_attribute("data-group-id", "grp-1"))
      << "the member permissions page stays hidden until a member is picked";
  EXPECT_EQ(chat_view::OPEN_CHAT_GROUP_ID.peek(), "grp-1");
  click_back("screen-chat");
  // Back from a group's channel goes to the channel selection, not to a home tab.
  EXPECT_EQ(shown_screen_id(), "screen-channel-select");
  EXPECT_EQ(chat_view::OPEN_CHAT_GROUP_ID.peek(), "") << "leaving the group's chat clears the mark";
}

TEST_F(AppShellTest, AChannelsTitleOpensTheGroupInfoScreenAndBackReturns) {
  wire::UserGroupRecord row;
  row.set_id("grp-1");
  row.set_name("Walkers");
  groups_api::USER_GROUPS.set({row});
  screens::Chat open;
  open.chat_id = "chan-1";
  open.title = "general";
  open.group = std::pair<std::string, std::string>("grp-1", "Walkers");
  const AppScreen channel{open};
  mount_at(channel);
  dom_->click(*dom_->find_by_id("chat-header-title-block"));
  dom_->settle();
  ASSERT_TRUE(dom_->find_by_attribute("data-app-test", "group-info-card"));
  EXPECT_FALSE(dom_->find_by_attribute("data-app-test", "info-tab-bar"));
  dom_->click(*dom_->find_by_attribute("data-app-test", "info-panel-back"));
  dom_->settle();
  EXPECT_FALSE(dom_->find_by_attribute("data-app-test", "group-info-card"));
  EXPECT_EQ(dom_->attribute(*dom_->find_by_id("screen-chat"), "data-chat-id"), "chan-1");

  // Once the group is gone, back leads to the chat list.
  dom_->click(*dom_->find_by_id("chat-header-title-block"));
  dom_->settle();
  // Emptied while the info screen is open, so the channel that back would return to belongs to a
  // group no longer listed.
  groups_api::USER_GROUPS.set({});
  dom_->click(*dom_->find_by_attribute("data-app-test", "info-panel-back"));
  dom_->settle();
  EXPECT_EQ(shown_screen_id(), "screen-chat-list");
}

TEST_F(AppShellTest, AChannelsHeaderFollowsItsGroupsRename) {
  wire::UserGroupRecord row;
  row.set_id("grp-1");
  row.set_name("Walkers");
  groups_api::USER_GROUPS.set({row});
  screens::Chat open;
  open.chat_id = "chan-1";
  open.title = "general";
  // The screen was opened with the name "Walkers" and the test never changes it there. The new
  // names can reach the header by way of USER_GROUPS.
  open.group = std::pair<std::string, std::string>("grp-1", "Walkers");
  mount_at(AppScreen{open});
  // The channel line: the group's name, then "#general".
  const auto channel_line = [this] {
    // Looked up at each call, because a change of screen may replace the node; "(none)" makes a
    // missing line readable in a failed check.
    const auto line = dom_->find_by_id("chat-header-channel-line");
    return line ? dom_->text(*line) : std::string("(none)");
  };
  EXPECT_EQ(channel_line(), "Walkers#general");

  // Renamed from its info screen, then back: the channel shows the new name.
  dom_->click(*dom_->find_by_id("chat-header-title-block"));
  dom_->settle();
  row.set_name("Runners");
  // This rename happens with the info screen showing, the last one with the channel on screen: the
  // first tests the return to the channel, the second an update of the open view.
  groups_api::USER_GROUPS.set({row});
  dom_->click(*dom_->find_by_attribute("data-app-test", "info-panel-back"));
  dom_->settle();
  EXPECT_EQ(channel_line(), "Runners#general");
  // And while the channel stays open.
  row.set_name("Night Runners");
  groups_api::USER_GROUPS.set({row});
  dom_->settle();
  EXPECT_EQ(channel_line(), "Night Runners#general");
}

TEST_F(AppShellTest, NotificationsShowsHomeAndAccountFollowsLawEnforcementMode) {
  // The Notifications tab shows no screen of its own and falls back to the home feed, tab bar
  // included.
  mount_at(AppScreen{screens::Home{HomeTab::Notifications}});
  EXPECT_EQ(shown_screen_id(), "screen-home-feed");
  EXPECT_TRUE(has_tab_bar());

  mount_at(AppScreen{screens::Account{}});
  EXPECT_EQ(shown_screen_id(), "screen-account");
  EXPECT_FALSE(has_tab_bar());
  // Law Enforcement mode begun in this run (one left from the last run
  // ends at start when it cannot be resumed).
  mount_at(AppScreen{screens::Account{}});
  // Set after the mount, so the open account screen has to change to the other one without
  // navigation.
  le_mode::LE_SESSION_ACTIVE.set(true);
  dom_->settle();
  EXPECT_EQ(shown_screen_id(), "screen-le-account");
  click_back("screen-le-account");
  EXPECT_EQ(shown_screen_id(), "screen-contacts");
}

AppScreen contact(std::string account, std::optional<AppScreen> back) {
  screens::Contact c;
  c.account_id = std::move(account);
  c.display_name = "Ada";
  if (back) c.return_screen = std::make_shared<const AppScreen>(std::move(*back));
  return AppScreen{std::move(c)};
}

TEST_F(AppShellTest, TheContactRouteIsRecordedAfterTheRenderAndGivesTheCardItsPhrase) {
  store_session("tavikaccountid5");
  store_me("tavikaccountid5", "me");
  api::DmRouteRecord by_phone;
  by_phone.set_method("phone number");
  // The route is stored under the chat's id with the method "phone number" and comes out below as
  // the recorded "phone".
  api::save_dm_route("app-dm:tavikaccountid5-tavikaccountid8", by_phone);
  int pushes = 0;
  app_switches::install_user_state_push([&] { ++pushes; });

  // Sets a group but no chat id, so the group alone has to give the route group:g1.
  screens::Chat group_chat;
  group_chat.group = std::pair<std::string, std::string>{"g1", "general"};
  struct Case {
    const char* what;
    AppScreen screen;
    const char* shown;
    const char* phrase;  // "" when no card
    std::optional<std::string> recorded;
  } cases[] = {
      {"the system-message account", contact(" System_Message ", AppScreen{screens::Home{HomeTab::Chats}}),
       "screen-contact-unavailable", "", std::nullopt},
      {"oneself by user name", contact("@me", std::nullopt), "screen-contact-card", "your own profile",
       std::nullopt},
      {"from the Chats tab", contact("tavikaccountid9", AppScreen{screens::Home{HomeTab::Chats}}),
       "screen-contact-card", "the Chats list", "chats_list"},
      {"again from a screen with no route: the recorded one",
       contact("tavikaccountid9", AppScreen{screens::Home{HomeTab::Brainrots}}), "screen-contact-card",
       "the Chats list", "chats_list"},
      {"no route and none recorded", contact("tavikaccountid3", AppScreen{screens::Account{}}),
       "screen-contact-unavailable", "", std::nullopt},
      {"from a DM found by phone",
       contact("tavikaccountid8", chat("app-dm:tavikaccountid5-tavikaccountid8", 1)), "screen-contact-card",
       "phone", "phone"},
      {"from a DM without a route",
       contact("tavikaccountid4", chat("app-dm:tavikaccountid4-tavikaccountid5", 1)), "screen-contact-card",
       "a direct chat", "direct_chat"},
      {"from a group message", contact("tavikaccountid6", AppScreen{group_chat}), "screen-contact-card",
       "g1 group", "group:g1"},
      {"from a group channel", contact("tavikaccountid10", AppScreen{screens::GroupChat{"g2", "c2", false}}),
       "screen-contact-card", "g2 group", "group:g2"},
      {"from a group's info screen",
       contact("tavikaccountid11", AppScreen{screens::GroupInfo{"g3", "", screens::Chat{}}}),
       "screen-contact-card", "g3 group", "group:g3"},
  };
  int expected_pushes = 0;
  // The cases run in order on one store: the fourth passes because the third recorded chats_list
  // for the same account. Its own return tab, Brainrots, gives no route.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& account = std::get<screens::Contact>(c.screen.kind).account_id;
    // Read before the mount, which may add the record. Six cases add one, for the accounts ending
    // in 9, 8, 4, 6, 10 and 11, so the count ends at 6.
    const bool new_record = c.recorded && !contacts::contact_source_for(account);
    mount_at(c.screen);
    EXPECT_EQ(shown_screen_id(), c.shown);
    // An empty phrase marks a case without a card, where the lookup would find no node to read.
    if (*c.phrase)
      EXPECT_EQ(dom_->attribute(*dom_->find_by_id("screen-contact-card"), "data-context"), c.phrase);
    EXPECT_EQ(contacts::contact_source_for(account), c.recorded);
    if (new_record) ++expected_pushes;
    EXPECT_EQ(pushes, expected_pushes) << "a push only when a record was added";
  }

  // A card opened in a group shows the member's roles section; one opened
  // elsewhere does not.
  EXPECT_FALSE(dom_->find_by_id("contact-card-roles-row"));
  AppScreen in_group = contact("tavikaccountid6", AppScreen{group_chat});
  // The roles section follows the card's own group_id. The last card above came from a group's
  // info screen but left it unset, and showed no roles.
  std::get<screens::Contact>(in_group.kind).group_id = "g1";
  mount_at(in_group);
  EXPECT_TRUE(dom_->find_by_id("contact-card-roles-row"));

  // The unavailable screen's back button returns to the card's return screen.
  mount_at(contact("tavikaccountid3", AppScreen{screens::Account{}}));
  EXPECT_TRUE(dom_->find_by_text("Can\u2019t open this contact"));
  dom_->click(*dom_->find_by_id("contact-unavailable-back"));
  EXPECT_EQ(shown_screen_id(), "screen-account");
}

TEST_F(AppShellTest, TheExportEffectStartsOneExportAndDropsARequestWhileOneRuns) {
  mount();
  // A request with no stored record starts an export that ends at once.
  chat_export::EXPORT_REQUEST.set("c1");
  dom_->settle();
  EXPECT_FALSE(chat_export::EXPORT_REQUEST.peek());
  EXPECT_FALSE(chat_export::EXPORT_RUNNING.peek()) << "the export ran and ended";

  // While an export runs, a new request is taken and dropped.
  chat_export::EXPORT_RUNNING.set("c2");
  chat_export::EXPORT_REQUEST.set("c3");
  dom_->settle();
  EXPECT_FALSE(chat_export::EXPORT_REQUEST.peek());
  EXPECT_EQ(chat_export::EXPORT_RUNNING.peek(), "c2");
  // The resume listener's page script is installed by the mount.
  std::size_t resume_scripts = 0;
  for (const auto& script : dom_->document().scripts())
    if (script->source().find("__exportResumeWired") != std::string::npos) ++resume_scripts;
  EXPECT_EQ(resume_scripts, 1u);
}

}  // namespace
}  // namespace tavik::app

namespace tavik::app {
namespace {

TEST_F(AppShellTest, TheNotesSwitchShowsTheSystemViewAndBackTheNotes) {
  store_session("tavikaccountid1");
  wire::ChatMessage note;
  note.set_id(1);
  note.set_text("buy milk");
  note.set_is_outgoing(true);
  // Notes are stored as a chat of the account with itself, both ids the same, while the screen is
  // opened under the short id "self".
  chat_local::save_chat_messages_local("app-dm:tavikaccountid1-tavikaccountid1", {note});
  ui_flags::FriendEvent event;
  event.event_id = "e1";
  event.event_ts_ms = 1'700'000'000'000;
  event.kind = "system_note";
  event.body = "Welcome to Tavik";
  // Supplies the system view; the event is not a stored chat message, so its body must stay out of
  // the notes.
  ui_flags::FRIEND_EVENTS.set({event});
  screens::Chat notes;
  notes.chat_id = "self";
  notes.title = "Notes";
  mount_at(AppScreen{notes});
  EXPECT_TRUE(dom_->find_by_text("buy milk"));
  const auto picture = dom_->find_by_attribute("data-app-test", "chat-header-avatar-tap");
  ASSERT_TRUE(picture);
  EXPECT_NE(dom_->html(*picture).find("<svg"), std::string::npos) << "the notes' bookmark";
  ASSERT_TRUE(dom_->find_by_id("self-pill-system"));
  // Both switches are checked two ways: the text of the chosen view appears and the other's is
  // gone, so the views replace each other.
  dom_->click(*dom_->find_by_id("self-pill-system"));
  EXPECT_TRUE(ui_flags::SELF_NOTES_SYSTEM_VIEW.peek());
  EXPECT_TRUE(dom_->find_by_text("Welcome to Tavik"));
  EXPECT_FALSE(dom_->find_by_text("buy milk"));
  dom_->click(*dom_->find_by_id("self-pill-notes"));
  EXPECT_TRUE(dom_->find_by_text("buy milk"));
  EXPECT_FALSE(dom_->find_by_text("Welcome to Tavik"));
}

}  // namespace
}  // namespace tavik::app

namespace tavik::app {
namespace {

TEST_F(AppShellTest, AGroupRowsAvatarOpensTheGroupCardWithItsPicture) {
  store_session("tavikaccountid1");
  wire::UserGroupRecord group;
  group.set_id("g1");
  group.set_name("Walkers");
  groups_api::USER_GROUPS.set({group});
  // The picture is kept apart from the group record, keyed by the group's id; the card must join
  // the two.
  groups_api::GROUP_PHOTOS.set({{"g1", "https://media.test/walkers.png"}});
  mount_at(AppScreen{screens::Home{HomeTab::Chats}});
  const auto row = dom_->find_by_attribute("data-chat-id", "g1");
  ASSERT_TRUE(row);
  // Shows that the card is closed at first, so the later find is due to the tap.
  EXPECT_FALSE(dom_->find_by_text("Leave Server"));
  // The row's bar holds the avatar first.
  const auto* avatar = element_children(*element_children(dom_->node(*row)).at(0)).at(0);
  // The pointer is tested first, as an element without a class would otherwise have a null pointer
  // dereferenced here.
  ASSERT_EQ(avatar->attribute("class") ? *avatar->attribute("class") : "", "chat-row-avatar");
  dom_->click(avatar->id());
  EXPECT_EQ(components::SERVER_CARD.peek(),
            (components::ServerCardTarget{"g1", "Walkers", "https://media.test/walkers.png"}));
  EXPECT_TRUE(dom_->find_by_text("Leave Server")) << "the card shows";
  EXPECT_EQ(shown_screen_id(), "screen-chat-list") << "the tap opens no chat";
}

TEST_F(AppShellTest, ADirectChatOpenedFromAnOwnMessageHitKeepsItsTitle) {
  store_session("tavikaccountid1");
  const std::string dm = "app-dm:tavikaccountid1-tavikaccountid2";
  inbound_dm_records::ReceivedDmRecord record;
  record.set_chat_id(dm);
  // The title comes from this record; the stored message holds no name, so the opened chat's
  // heading must come from here.
  record.set_title("Dee");
  record.set_last_body("see you at noon");
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({record});
  wire::ChatMessage said;
  said.set_id(1);
  said.set_text("see you at noon");
  // This is 1000 shifted left by 22, the id of a message one second after the ids' epoch.
  said.set_server_message_id(4'194'304'000);
  said.set_sent_at_ts(1'767'225'600);
  chat_local::save_chat_messages_local(dm, {said});
  mount_at(AppScreen{screens::Home{HomeTab::Chats}});
  dom_->input(*dom_->find_by_id("chat-list-search"), "noon");
  ASSERT_TRUE(dom_->find_by_id("message-search-own"));
  dom_->click(*dom_->find_by_text("see you at noon"));
  EXPECT_EQ(shown_screen_id(), "screen-chat");
  EXPECT_TRUE(dom_->find_by_text("Dee")) << "the chat is headed by its own title";
}

}  // namespace
}  // namespace tavik::app
