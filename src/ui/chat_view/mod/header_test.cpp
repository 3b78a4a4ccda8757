// The chat header: the channel line, the entries of its menus for each kind
// of chat, the privacy sheet, and what the entries do.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/chat_export/export_progress.h"
#include "src/ui/chat_list/chat_list_stores/archived_chats.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/mod/chat_view_helpers.h"
#include "src/ui/chat_view/mod/header_handlers.h"
#include "src/ui/chat_view/mod/header_look.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/critical_allowed_peers.h"
#include "src/ui/contact_card/friend_state/friend_actions.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::ChatViewProbe;
using testing::probed_state;
using veltra::testing::TestDom;

// The DM tests sign in as kOwn and talk to kPeer. The chat id holds both account ids, but the
// header takes the peer from the remembered number, so tests that need a known peer call
// remember_dm_peer_account_number(kDm, 7) first.
constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
constexpr const char* kPeer = "tavikaccountid7";
constexpr const char* kGroup = "g-garden";
constexpr const char* kChannel = "ch-general";

// The labels of the open menu's rows, in order.
std::vector<std::string> menu_labels(const TestDom& dom) {
  // A closed menu gives an empty list, so the tests also use an empty answer to mean that no menu
  // is on the page.
  std::vector<std::string> labels;
  const auto menu = dom.find_by_attribute("data-app-test", "header-menu");
  if (!menu) return labels;
  for (const veltra::DomNode* row : veltra::testing::element_children(dom.node(*menu))) {
    labels.push_back(dom.text(row->id()));
  }
  return labels;
}

// A toast reaches the page as a script, so its text is looked for in the script sources. Scripts
// stay in the document after they ran: a match says the toast was raised at some time in this dom,
// not that it was the latest.
bool toasted(TestDom& dom, std::string_view text) {
  for (const auto& script : dom.document().scripts()) {
    if (script->source().find(text) != std::string::npos) return true;
  }
  return false;
}

// Counts the scripts that hold the text, for a toast that may be raised more than once in one dom.
// Each comparison adds 0 or 1, so a script naming the text twice still counts once.
std::size_t toasts_of(TestDom& dom, std::string_view text) {
  std::size_t n = 0;
  for (const auto& script : dom.document().scripts()) n += script->source().find(text) != std::string::npos;
  return n;
}

// Puts a channel record in the group's cached list, which is where the header looks up the
// channel's name. The group id goes in twice, as the cache key and inside the record.
void cache_channel(const std::string& group, const std::string& channel, const std::string& name) {
  wire::ChannelRecord record;
  record.set_channel_uuid(channel);
  record.set_group_id(group);
  record.set_name(name);
  chat_list::put_cached_channel(group, record);
}

// The title "Dee" is also what the download test expects as the stored peer name.
ChatViewProps dm_props(std::string chat_id = kDm) {
  ChatViewProps p;
  p.chat_id = std::move(chat_id);
  p.title = "Dee";
  return p;
}

// By default title and group name differ, which a channel line needs. Passing "Garden Club" as the
// title makes them equal and stands for the group itself being open.
ChatViewProps group_props(std::string title = "general", std::string group_name = "Garden Club") {
  ChatViewProps p;
  p.chat_id = kChannel;
  p.title = std::move(title);
  p.group_id = kGroup;
  p.group_name = std::move(group_name);
  p.is_group = true;
  return p;
}

class ChatHeader : public ::testing::Test {
 protected:
  // The account is made fresh before signing in, so the sign-in lands in the new store. The
  // installed push counts how often a header entry asks for the user state to be sent.
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
    app_switches::install_user_state_push([this] { ++pushes_; });
  }
  void TearDown() override {
    // The installed push captures this fixture, so it is replaced by an empty one before the
    // fixture is gone; a later call would otherwise reach a dead object.
    app_switches::install_user_state_push({});
    probed_state.reset();
    app_client_store::testing::start_fresh_account();
  }

  // Opens the gear's menu of a rendered chat.
  static void open_options(TestDom& dom) {
    // A failed ASSERT returns from this helper alone and the calling test runs on. It does keep
    // the click below from dereferencing an empty result.
    ASSERT_TRUE(dom.find_by_id("chat-options-gear"));
    dom.click(*dom.find_by_id("chat-options-gear"));
  }

  // The number of user state pushes since SetUp, across all doms the test opens.
  int pushes_ = 0;
};

// Each row is one branch of channel_line_name. For "unknown channel", no record means the title
// "ch 9" is taken, and its space turns into a dash: "ch-9". For "blank cached name", a record of
// two spaces counts as no name, so "general" comes from the title.
TEST(ChannelLine, NamesTheChannelAfterTheGroup) {
  struct Case {
    const char* name;
    bool is_group;
    std::string group_name;
    std::string title;
    std::optional<std::string> record;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"a space becomes a dash", true, "Garden Club", "x", "general chat", "general-chat"},
      {"the lobby", true, "Garden Club", "welcome-lobby", "welcome-lobby", "Welcome-Lobby"},
      {"the group itself is open", true, "Garden Club", "Garden Club", "general", std::nullopt},
      {"no group name", true, "", "general", "general", std::nullopt},
      {"not a group", false, "Garden Club", "general", "general", std::nullopt},
      {"unknown channel: the title", true, "Garden Club", "ch 9", std::nullopt, "ch-9"},
      {"blank cached name: the title", true, "Garden Club", "general", "  ", "general"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(channel_line_name(c.is_group, c.group_name, c.title, c.record), c.expected) << c.name;
  }
}

TEST_F(ChatHeader, AGroupChannelShowsTheGroupAndItsChannel) {
  // The record is cached before the first render. Its name equals the default title here, so this
  // test covers the layout of the line and leaves the choice between the two names to the table
  // above.
  cache_channel(kGroup, kChannel, "general");
  TestDom dom(ChatViewProbe, group_props());
  const auto line = dom.find_by_id("chat-header-channel-line");
  ASSERT_TRUE(line);
  EXPECT_EQ(dom.text(*line), "Garden Club#general");
  EXPECT_FALSE(dom.find_by_id("chat-header-title"));

  // Title and group name are now the same, so channel_line_name gives none and the plain title
  // element takes the line's place, even though the channel is still cached.
  TestDom same(ChatViewProbe, group_props("Garden Club"));
  EXPECT_FALSE(same.find_by_id("chat-header-channel-line")) << "the group itself builds no line";
  EXPECT_EQ(same.text(*same.find_by_id("chat-header-title")), "Garden Club");
}

TEST_F(ChatHeader, ChatOptionsEntriesFollowTheKindOfChat) {
  const std::vector<std::string> dm_with_peer = {"Call",
                                                 "Video Call",
                                                 "Search",
                                                 "View contact",
                                                 "Block user",
                                                 "Move to Auto Archive",
                                                 "Download",
                                                 "Report Message",
                                                 "Allow critical messages",
                                                 "Mute push notifications"};
  // Compared with the list above, the critical entry alone is missing. View contact and Block stay
  // for an unknown peer and answer with a toast when tapped.
  const std::vector<std::string> dm_without_peer = {
      "Call",         "Video Call",     "Search",
      "View contact", "Block user",     "Move to Auto Archive",
      "Download",     "Report Message", "Mute push notifications"};
  const std::vector<std::string> own_notes = {"Search", "Move to Auto Archive", "Download",
                                              "Mute push notifications"};
  const std::vector<std::string> group = {"Call",        "Video Call",           "Search",
                                          "Change name", "Move to Auto Archive", "Mute push notifications"};

  // This makes the peer of kDm known, and so has_peer true. The second DM below ends in 8, for
  // which no number was remembered, so its menu has nine rows instead of ten.
  chat_open::remember_dm_peer_account_number(kDm, 7);
  {
    TestDom dom(ChatViewProbe, dm_props());
    open_options(dom);
    EXPECT_EQ(menu_labels(dom), dm_with_peer);
    EXPECT_EQ(dom.style(*dom.find_by_id("chat-option-call"), "opacity"), "1");
    // The row separator is left off the last row. The critical row is next to last, so it must
    // still have one.
    EXPECT_EQ(dom.style(*dom.find_by_id("chat-option-push"), "border-bottom"), std::nullopt) << "last row";
    EXPECT_EQ(dom.style(*dom.find_by_id("chat-option-critical"), "border-bottom"),
              "0.5px solid var(--tc-separator)");
  }
  {
    TestDom dom(ChatViewProbe, dm_props("app-dm:tavikaccountid1-tavikaccountid8"));
    open_options(dom);
    EXPECT_EQ(menu_labels(dom), dm_without_peer);
  }
  {
    // The id "self" is the own notes chat. Of the ten DM rows, call, video call, contact, block,
    // report and critical drop out, which leaves four.
    TestDom dom(ChatViewProbe, dm_props("self"));
    open_options(dom);
    EXPECT_EQ(menu_labels(dom), own_notes) << "nothing aimed at oneself";
  }
  {
    // Nothing is known of the group yet: posting, and so calling, waits.
    TestDom dom(ChatViewProbe, group_props());
    open_options(dom);
    EXPECT_EQ(menu_labels(dom), group);
    // The rows are still listed although calls are off. They are dimmed and show a blocked cursor,
    // yet they keep their tap handler, which gives the reason.
    for (const char* row : {"chat-option-call", "chat-option-video-call"}) {
      EXPECT_EQ(dom.style(*dom.find_by_id(row), "opacity"), "0.45") << row;
      EXPECT_EQ(dom.style(*dom.find_by_id(row), "cursor"), "not-allowed") << row;
    }
  }
  {
    // The lobby is told apart by its chat id; the title alone would leave it an ordinary channel
    // of the group.
    ChatViewProps lobby = group_props("welcome-lobby");
    lobby.chat_id = "welcome-lobby";
    TestDom dom(ChatViewProbe, lobby);
    EXPECT_FALSE(dom.find_by_id("chat-options-gear")) << "no gear in the lobby";
    // The flag is set straight in the state, since there is no gear to click. settle() then lets
    // the view render again, so the empty menu is the answer to the flag and not a stale page.
    probed_state->chat_options_open.set(true);
    dom.settle();
    EXPECT_TRUE(menu_labels(dom).empty()) << "and no menu, whatever the state says";
    EXPECT_EQ(dom.style(*dom.find_by_attribute("data-app-test", "chat-header-avatar-tap"), "cursor"),
              "default");
    // In another group chat both taps would open the info panel. Here neither may, so the flag is
    // read after the two clicks.
    dom.click(*dom.find_by_attribute("data-app-test", "chat-header-avatar-tap"));
    dom.click(*dom.find_by_id("chat-header-title-block"));
    EXPECT_FALSE(probed_state->group_info_open.peek());
  }
}

TEST_F(ChatHeader, LabelsFollowBlockCriticalMuteAndARunningExport) {
  // All facts are put in place before the dom is built, so the first opening of the menu must
  // already show them.
  chat_open::remember_dm_peer_account_number(kDm, 7);
  friend_state::BLOCKED_USERS.set({kPeer});
  friend_state::CRITICAL_ALLOWED_PEERS.set({kPeer});
  save_muted_chats({kDm});
  // The count in the label needs both a stored progress record and EXPORT_RUNNING naming this very
  // chat. With 240 collected the label reads "Downloading… (240 messages)".
  chat_export::ExportProgress progress;
  progress.set_collected(240);
  chat_export::save_export_progress(kDm, progress);
  chat_export::EXPORT_RUNNING.set(kDm);
  TestDom dom(ChatViewProbe, dm_props());
  open_options(dom);
  EXPECT_EQ(dom.text(*dom.find_by_id("chat-option-block")), "Unblock user");
  EXPECT_EQ(dom.text(*dom.find_by_id("chat-option-critical")), "Critical messages: On");
  EXPECT_EQ(dom.text(*dom.find_by_id("chat-option-push")), "Unmute push notifications");
  EXPECT_EQ(dom.text(*dom.find_by_id("chat-option-download")), "Downloading\u2026 (240 messages)");
  // EXPORT_RUNNING is a global signal, so the test hands it back empty.
  chat_export::EXPORT_RUNNING.set(std::nullopt);
}

TEST_F(ChatHeader, HomeShowsSearchGearAndPlusWithThreeNewChatEntries) {
  ChatViewProps home;
  home.chat_id = "home";
  home.title = "Home";
  TestDom dom(ChatViewProbe, home);
  EXPECT_FALSE(dom.find_by_id("chat-back"));
  EXPECT_FALSE(dom.find_by_id("chat-options-gear"));
  // Home has its own icons in place of the back arrow and the chat gear, whose absence is checked
  // just above.
  for (const char* icon : {"home-search", "home-settings-gear", "home-new-chat"}) {
    EXPECT_TRUE(dom.find_by_id(icon)) << icon;
  }
  dom.click(*dom.find_by_id("home-new-chat"));
  EXPECT_EQ(menu_labels(dom), (std::vector<std::string>{"Add Friend", "New Group", "Join Group"}));

  // An entry does two things, closing the menu and raising its dialog's flag, and both are checked
  // after the one click.
  dom.click(*dom.find_by_id("new-chat-join-group"));
  EXPECT_TRUE(ui_flags::JOIN_GROUP_DIALOG_OPEN.peek());
  EXPECT_TRUE(menu_labels(dom).empty()) << "the entry closed its menu";

  // With law enforcement mode on, the menu still opens and the entry can still be clicked. The
  // refusal happens inside the handler: the dialog's flag stays down and a toast says why.
  le_mode::LE_SESSION_ACTIVE.set(true);
  dom.click(*dom.find_by_id("home-new-chat"));
  dom.click(*dom.find_by_id("new-chat-add-friend"));
  EXPECT_FALSE(ui_flags::ADD_FRIEND_DIALOG_OPEN.peek());
  EXPECT_TRUE(toasted(dom, "You can't do this in law enforcement mode"));
}

TEST_F(ChatHeader, HomesTitleDoesNotLookLikeAControl) {
  ChatViewProps home;
  home.chat_id = "home";
  home.title = "Home";
  // The title must look the same whether or not the outgoing tab is switched on. The switch is set
  // before the dom is built, and the pill that really is a control appears with it and has the
  // pointer cursor.
  for (const bool switchable : {false, true}) {
    SCOPED_TRACE(switchable);
    app_switches::OCD_OUTGOING_TAB.set(switchable);
    TestDom dom(ChatViewProbe, home);
    ASSERT_TRUE(dom.find_by_id("home-title"));
    EXPECT_EQ(dom.style(*dom.find_by_id("home-title"), "cursor"), "default");
    EXPECT_EQ(dom.find_by_id("home-pill-outgoing").has_value(), switchable);
    if (switchable) EXPECT_EQ(dom.style(*dom.find_by_id("home-pill-outgoing"), "cursor"), "pointer");
  }
}

TEST_F(ChatHeader, PrivacySheetFollowsTheKindOfChat) {
  ChatViewProps home;
  home.chat_id = "home";
  {
    TestDom dom(ChatViewProbe, home);
    // On Home the picture tap is the way into the privacy sheet, so this half goes through the
    // real click.
    dom.click(*dom.find_by_attribute("data-app-test", "chat-header-avatar-tap"));
    ASSERT_TRUE(dom.find_by_id("privacy-badge"));
    EXPECT_EQ(dom.text(*dom.find_by_id("privacy-badge")), "\U0001F512 Home is private to you");
    EXPECT_EQ(dom.style(*dom.find_by_id("privacy-badge"), "color"), "#43B581");
    ASSERT_TRUE(dom.find_by_id("privacy-push-row"));

    // The card lies inside the backdrop, and a click on the backdrop closes the sheet. A click
    // that starts on the card must therefore not count as one on the backdrop.
    dom.click(*dom.find_by_attribute("data-modal-card", "privacy-sheet"));
    EXPECT_TRUE(dom.find_by_id("privacy-badge")) << "a click on the card keeps it open";
    dom.click(*dom.find_by_id("privacy-got-it"));
    EXPECT_FALSE(dom.find_by_id("privacy-badge"));
  }
  {
    chat_open::remember_dm_peer_account_number(kDm, 7);
    TestDom dom(ChatViewProbe, dm_props());
    // A DM's picture opens the contact card and not this sheet, so the sheet is opened through the
    // state.
    probed_state->privacy_sheet_open.set(true);
    dom.settle();
    ASSERT_TRUE(dom.find_by_id("privacy-badge"));
    EXPECT_EQ(dom.style(*dom.find_by_id("privacy-badge"), "color"), "#FF9500");
    EXPECT_EQ(dom.text(*dom.find_by_id("privacy-badge")), "\u26a0 Not end-to-end encrypted");
    EXPECT_FALSE(dom.find_by_id("privacy-push-row"));
    // The attribute "data-modal" marks the backdrop and "data-modal-card" the card within it;
    // mixing them up would test the other rule.
    dom.click(*dom.find_by_attribute("data-modal", "privacy-sheet"));
    EXPECT_FALSE(dom.find_by_id("privacy-badge")) << "the backdrop closes it";
  }
}

TEST_F(ChatHeader, APictureTapOpensACardOnlyForAnAccountId) {
  std::vector<std::string> opened;
  ChatViewProps p = dm_props();
  p.callbacks.on_open_contact = [&](std::string account, std::string name, bool own) {
    // Each call is flattened into "account|name|flag", so one vector comparison checks the
    // arguments, their order and the number of calls.
    opened.push_back(account + "|" + name + "|" + (own ? "1" : "0"));
  };
  chat_open::remember_dm_peer_account_number(kDm, 7);
  TestDom dom(ChatViewProbe, p);
  dom.click(*dom.find_by_attribute("data-app-test", "chat-header-avatar-tap"));
  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-view-contact"));
  // The picture and the menu entry lead to the same call: the peer's account id, an empty name and
  // true. The title "Dee" is not passed on.
  EXPECT_EQ(opened, (std::vector<std::string>{"tavikaccountid7||1", "tavikaccountid7||1"}));

  opened.clear();
  // The props are copied so that the recording callback stays in place while the chat changes to
  // one whose peer number was never remembered.
  TestDom unknown(ChatViewProbe, [&] {
    ChatViewProps q = p;
    q.chat_id = "app-dm:tavikaccountid3-tavikaccountid9";
    return q;
  }());
  // No known peer: nothing opens and nothing is blocked, and each says why.
  auto says_why = [&](auto tap) {
    // All three taps raise the same text in the same dom, and old scripts stay there. Looking for
    // the text would pass on the first tap's toast, so the count must grow by exactly one per tap.
    // The search text leaves out the apostrophe at the start of the sentence.
    const std::size_t before = toasts_of(unknown, "known on this device yet");
    tap();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(toasts_of(unknown, "known on this device yet"), before + 1);
    EXPECT_FALSE(unknown.find_by_attribute("data-app-test", "header-menu")) << "the menu closed";
  };
  says_why([&] { unknown.click(*unknown.find_by_attribute("data-app-test", "chat-header-avatar-tap")); });
  says_why([&] {
    open_options(unknown);
    unknown.click(*unknown.find_by_id("chat-option-view-contact"));
  });
  says_why([&] {
    open_options(unknown);
    unknown.click(*unknown.find_by_id("chat-option-block"));
  });
  EXPECT_TRUE(friend_state::BLOCKED_USERS.peek().empty());
}

TEST_F(ChatHeader, DisabledCallsTellWhyAndOpenGatesRunAtOnce) {
  // A group the user may not post in yet: the call notice.
  {
    // No channel record is cached, so posting is not known to be allowed and the call row is
    // disabled.
    TestDom dom(ChatViewProbe, group_props());
    open_options(dom);
    dom.click(*dom.find_by_id("chat-option-call"));
    EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(calls::kNoCallPermissionNotice));
    EXPECT_TRUE(menu_labels(dom).empty());
    // The notice is a global signal. It is cleared here because the checks further down expect it
    // to be empty.
    calls::CALL_NOTICE.set(std::nullopt);
  }
  // A DM not routed yet that still carries its origin record: the resolve notice.
  {
    // The "app-id-dm:" prefix marks a DM whose room is not known yet. Together with the stored
    // origin record it disables calls, and the tap raises the resolve notice while the call notice
    // stays empty.
    const std::string unrouted = "app-id-dm:tavikaccountid1-tavikaccountid5";
    api::DmGenesisRecord origin;
    origin.set_method("username");
    api::put_dm_genesis(unrouted, origin);
    TestDom dom(ChatViewProbe, dm_props(unrouted));
    open_options(dom);
    dom.click(*dom.find_by_id("chat-option-video-call"));
    EXPECT_TRUE(ui_flags::DM_RESOLVE_NOTICE.peek().has_value());
    EXPECT_EQ(calls::CALL_NOTICE.peek(), std::nullopt);
  }
  // A DM routed to its room keeps the record of how it began and may call.
  // The start_call gate on but no PIN stored: the call starts without a prompt.
  api::DmGenesisRecord began;
  // The same kind of record as above, but under a chat id that already names a room. The record
  // alone must not disable calls, so the tap has to go through.
  began.set_method("username");
  api::put_dm_genesis(kDm, began);
  pin_gate::OCD_GATE_SIGNALS.start_call.set(true);
  chat_open::remember_dm_peer_account_number(kDm, 7);
  TestDom dom(ChatViewProbe, dm_props());
  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-call"));
  // An empty prompt shows the gate did not ask, and an empty notice shows the call was not
  // refused.
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek(), std::nullopt);
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::nullopt);
  // With a PIN the gate asks first.
  pin_gate::OCD_PIN_HASH.set("hash");
  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-video-call"));
  // The ASSERT guards the two lines below, which dereference the prompt.
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Start video call?");
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->confirm_label, "Call");
}

TEST_F(ChatHeader, BlockAsksBehindItsGate) {
  chat_open::remember_dm_peer_account_number(kDm, 7);
  // The gate asks when its switch is on and a PIN is stored; both are set before the tap. The
  // prompt being there shows that the entry went to the gate first.
  pin_gate::OCD_GATE_SIGNALS.block_user.set(true);
  pin_gate::OCD_PIN_HASH.set("hash");
  TestDom dom(ChatViewProbe, dm_props());
  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-block"));
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Block this user?");
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->confirm_label, "Block");
  // The prompt is a global signal, so it is cleared and does not stay open past this test.
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
}

TEST_F(ChatHeader, ArchiveMuteCriticalAndDownload) {
  chat_open::remember_dm_peer_account_number(kDm, 7);
  TestDom dom(ChatViewProbe, dm_props());
  // The second round archives a chat that is already archived. The stored set still has one entry,
  // while the push count of 2 shows that each tap sent the user state again.
  for (int i = 0; i < 2; ++i) {
    open_options(dom);
    dom.click(*dom.find_by_id("chat-option-archive"));
  }
  EXPECT_EQ(chat_list::reload_archived_chats(), std::set<std::string>{kDm}) << "archived twice: one entry";
  EXPECT_EQ(pushes_, 2);
  EXPECT_TRUE(toasted(dom, "Moved to Auto Archive"));
  {
    // A channel archives its group, the entry the chat list shows.
    TestDom channel(ChatViewProbe, group_props());
    open_options(channel);
    channel.click(*channel.find_by_id("chat-option-archive"));
    // The entry added is kGroup, although the open chat is kChannel.
    EXPECT_EQ(chat_list::reload_archived_chats(), (std::set<std::string>{kDm, kGroup}));
  }

  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-push"));
  EXPECT_TRUE(load_muted_chats().contains(kDm));
  EXPECT_TRUE(toasted(dom, "Push notifications muted"));
  // The menu is opened anew, because the tap before closed it and the label is checked on the
  // fresh rows.
  open_options(dom);
  EXPECT_EQ(dom.text(*dom.find_by_id("chat-option-push")), "Unmute push notifications");
  dom.click(*dom.find_by_id("chat-option-push"));
  EXPECT_FALSE(load_muted_chats().contains(kDm));
  EXPECT_TRUE(toasted(dom, "Push notifications on"));

  // A toast adds a script to the document, so an unchanged number of scripts shows that the
  // critical entry raised none.
  const std::size_t scripts = dom.document().scripts().size();
  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-critical"));
  EXPECT_EQ(friend_state::CRITICAL_ALLOWED_PEERS.peek(), std::set<std::string>{kPeer});
  // The count was 2 after the archive rounds. The channel archive, the mute, the unmute and this
  // tap have together added two more.
  EXPECT_EQ(pushes_, 4);
  EXPECT_EQ(dom.document().scripts().size(), scripts) << "no toast";
  open_options(dom);
  // The same entry takes the permission back, so the set ends empty.
  dom.click(*dom.find_by_id("chat-option-critical"));
  EXPECT_TRUE(friend_state::CRITICAL_ALLOWED_PEERS.peek().empty());

  // The first download stores the progress; a second keeps it.
  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-download"));
  const auto first = chat_export::load_export_progress(kDm);
  ASSERT_TRUE(first);
  // A new export record starts with the chat's title as the peer name, nothing collected and no
  // cursor, and the chat is named in EXPORT_REQUEST.
  EXPECT_EQ(first->peer_name(), "Dee");
  EXPECT_EQ(first->collected(), 0u);
  EXPECT_FALSE(first->has_cursor());
  EXPECT_EQ(chat_export::EXPORT_REQUEST.peek(), kDm);
  // The record is moved on to 100 by hand, as a running export would. Had the second tap written a
  // new record, the count would be back at 0.
  chat_export::ExportProgress advanced = *first;
  advanced.set_collected(100);
  chat_export::save_export_progress(kDm, advanced);
  open_options(dom);
  dom.click(*dom.find_by_id("chat-option-download"));
  EXPECT_EQ(chat_export::load_export_progress(kDm)->collected(), 100u) << "a running export keeps its record";
  // The request is a global signal and is cleared so that it does not outlast the test.
  chat_export::EXPORT_REQUEST.set(std::nullopt);
}

// The tasks behind the header's block entry, against the stand-in.
constexpr const char* kBlockDm = "app-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kBlockPeer = "tavikaccountid9";

// The tasks are run directly, without a rendered header. The fixture still needs a dom, since a
// toast is a script run in a document.
class HeaderBlockTasks : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // The dom is built after the base fixture is up and shows nothing of its own.
    dom_.emplace([] { return veltra::empty(); });
  }
  void TearDown() override {
    // The dom goes before the base fixture is taken down, the reverse of the order in SetUp.
    dom_.reset();
    api::StandInTest::TearDown();
  }

  bool toasted(std::string_view text) {
    for (const auto& script : dom_->document().scripts()) {
      // The text is turned into a JSON string, quotes included, so it has to match a whole string
      // in the script. "User unblocked" is thus not found inside a longer message.
      if (script->source().find(nlohmann::json(std::string(text)).dump()) != std::string::npos) return true;
    }
    return false;
  }

  // An optional, so that SetUp and TearDown decide when the dom lives, and not the fixture's
  // constructor and destructor.
  std::optional<TestDom> dom_;
};

TEST_F(HeaderBlockTasks, UnblockTellsTheServiceThenForgetsThePeer) {
  // A second blocked account is there to show that the unblock takes out the one peer and leaves
  // the rest of the set.
  friend_state::BLOCKED_USERS.set({kBlockPeer, "tavikaccountid4"});
  run(unblock_peer(kBlockDm, kBlockPeer));
  const nlohmann::json posts = stand_in().requests("chat_api", "/v1/friendships/action");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_NE(posts[0]["body_text"].get<std::string>().find("unblock"), std::string::npos);
  EXPECT_EQ(friend_state::BLOCKED_USERS.peek(), std::set<std::string>{"tavikaccountid4"});
  EXPECT_TRUE(toasted("User unblocked"));
}

TEST_F(HeaderBlockTasks, AFailedUnblockKeepsThePeerBlocked) {
  friend_state::BLOCKED_USERS.set({kBlockPeer});
  // The fault answers one request with status 500, so this unblock fails. The peer must stay in
  // the set: the local list changes after the service has agreed, not before.
  stand_in().add_fault({{"path", "/v1/friendships/action"}, {"status", 500}, {"count", 1}});
  run(unblock_peer(kBlockDm, kBlockPeer));
  EXPECT_EQ(friend_state::BLOCKED_USERS.peek(), std::set<std::string>{kBlockPeer});
  EXPECT_TRUE(toasted("Couldn't unblock user \u2014 try again"));
  EXPECT_FALSE(toasted("User unblocked"));
}

TEST_F(HeaderBlockTasks, BlockAddsThePeerOnlyWhenTheServiceAccepts) {
  run(friend_state::block_user_with_toast(kBlockPeer));
  EXPECT_EQ(friend_state::BLOCKED_USERS.peek(), std::set<std::string>{kBlockPeer});
  EXPECT_TRUE(toasted("User blocked"));
  EXPECT_NE(stand_in().requests("chat_api", "/v1/friendships/action")[0]["body_text"].get<std::string>().find(
                "block"),
            std::string::npos);

  // The set is emptied first, since the successful block above left the peer in it. After the
  // failed try it must still be empty.
  friend_state::BLOCKED_USERS.set({});
  stand_in().add_fault({{"path", "/v1/friendships/action"}, {"status", 500}, {"count", 1}});
  run(friend_state::block_user_with_toast(kBlockPeer));
  EXPECT_TRUE(friend_state::BLOCKED_USERS.peek().empty());
  EXPECT_TRUE(toasted("Couldn't block user \u2014 try again"));
}

}  // namespace
}  // namespace tavik::chat_view
