#include "src/ui/chat_view/mod/chat_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/app/app_switches/app_switches.h"
#include "src/ui/app/chat_open/dm_peer_numbers.h"
#include "src/ui/app/group_members/role_state.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_view/mod/chat_view_layout.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;
using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kNotes = "app-dm:tavikaccountid1-tavikaccountid1";
constexpr const char* kPeerChat = "app-id-dm:tavikaccountid1-tavikaccountid2";
constexpr const char* kRoom = "app-dm:tavikaccountid1-tavikaccountid2";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

wire::ChatMessage msg(std::uint32_t id, std::int64_t sent_at, std::optional<std::int64_t> server_id = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_sent_at_ts(sent_at);
  m.set_text("m" + std::to_string(id));
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

std::vector<std::uint32_t> ids(const std::vector<wire::ChatMessage>& list) {
  std::vector<std::uint32_t> out;
  for (const auto& m : list) out.push_back(m.id());
  return out;
}

void store_last_seen(const std::string& key, std::int64_t value) {
  store::I64Value v;
  v.set_value(value);
  app_client_store::set_value("app.chat.last_seen." + key, v);
}

// The state of the last render of StateProbe.
std::optional<ChatViewState> probed;

veltra::Element StateProbe(const ChatViewProps& p) {
  probed = use_chat_view_state(p);
  return veltra::empty();
}

// The layout over the real state, with the state kept for the test to write.
veltra::Element LayoutProbe(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  probed = s;
  return chat_view_layout(
      p, s, derive_posting_gate(read_posting_gate_inputs(p.chat_id, p.title, p.group_id, p.is_group)));
}

class ChatViewTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    probed.reset();
    app_client_store::testing::start_fresh_account();
  }

  static ChatViewProps props(std::string chat_id,
                             std::optional<std::vector<wire::ChatMessage>> preloaded = {}) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Dee";
    if (preloaded) p.preloaded_messages = ChatMessageList{std::move(*preloaded)};
    return p;
  }
};

TEST_F(ChatViewTest, InitialMessageList) {
  const std::vector<wire::ChatMessage> preloaded = {msg(5, 20), msg(3, 10)};
  struct Case {
    const char* name;
    bool signed_in;
    bool hold;
    std::string chat_id;
    std::optional<std::vector<wire::ChatMessage>> preloaded;
    std::vector<std::uint32_t> expected;
    std::uint32_t next_local_id;
  };
  const std::vector<Case> cases = {
      {"home without preloaded: cache never read", true, false, "home", std::nullopt, {}, 1},
      {"home preloaded", true, false, "home", preloaded, {3, 5}, 6},
      {"self signed out", false, false, "self", preloaded, {}, 1},
      {"self signed in: the own notes", true, false, "self", preloaded, {8, 9}, 10},
      {"self held: preloaded", true, true, "self", preloaded, {3, 5}, 6},
      {"nothing stored: preloaded", true, false, "chat-empty", preloaded, {3, 5}, 6},
      {"stored beats preloaded", true, false, "chat-stored", preloaded, {2, 1}, 3},
      {"a known room keys the cache", true, false, kPeerChat, std::nullopt, {4}, 5},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    chat_local::save_chat_messages_local("home", {msg(77, 1)});
    chat_local::save_chat_messages_local(kNotes, {msg(9, 2), msg(8, 1)});
    chat_local::save_chat_messages_local("chat-stored", {msg(1, 30, 200), msg(2, 30, 100)});
    chat_local::save_chat_messages_local(kPeerChat, {msg(66, 1)});
    chat_local::save_chat_messages_local(kRoom, {msg(4, 1)});
    if (c.signed_in) sign_in_as(kOwn);
    api::DmRouteRecord route;
    route.set_room_id(kRoom);
    api::save_dm_route(kPeerChat, route);
    ui_flags::SELF_NOTES_HOLD.set(c.hold);

    TestDom dom(StateProbe, props(c.chat_id, c.preloaded));
    ASSERT_TRUE(probed) << c.name;
    EXPECT_EQ(ids(probed->messages.peek().items), c.expected) << c.name;
    EXPECT_EQ(probed->next_local_id.peek(), c.next_local_id) << c.name;
  }
}

TEST_F(ChatViewTest, AKnownRoomKeysTheChatWhileTheChatIdStays) {
  sign_in_as(kOwn);
  api::DmRouteRecord route;
  route.set_room_id(kRoom);
  api::save_dm_route(kPeerChat, route);
  store_last_seen(kRoom, 12);
  TestDom dom(StateProbe, props(kPeerChat));
  EXPECT_EQ(probed->chat_key.peek(), kRoom);
  EXPECT_EQ(probed->last_seen_message_id.peek(), 12u) << "read under the chat key";
  EXPECT_EQ(resolve_chat_key("app-id-dm:tavikaccountid1-tavikaccountid3"),
            "app-id-dm:tavikaccountid1-tavikaccountid3")
      << "no route yet";
}

TEST_F(ChatViewTest, LastSeenMarkOutsideTheUnsignedRangeIsAbsent) {
  sign_in_as(kOwn);
  struct Case {
    std::optional<std::int64_t> stored;
    std::optional<std::uint32_t> expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt}, {-1, std::nullopt},         {0, 0u},
      {4294967295, 4294967295u},    {4294967296, std::nullopt},
  };
  for (const Case& c : cases) {
    app_client_store::remove_value("app.chat.last_seen.chat-a");
    if (c.stored) store_last_seen("chat-a", *c.stored);
    EXPECT_EQ(read_last_seen_mark("chat-a"), c.expected) << c.stored.value_or(-99);
  }
  store_last_seen(kNotes, 7);
  EXPECT_EQ(read_last_seen_mark("self"), 7u) << "self is the own notes chat";
  store_last_seen("home", 7);
  EXPECT_EQ(read_last_seen_mark("home"), std::nullopt);
}

// How many messages the host below hands the chat view.
veltra::GlobalSignal<int> preloaded_count{[] { return 1; }};

veltra::Element PreloadHost() {
  std::vector<wire::ChatMessage> list;
  for (int i = 1; i <= preloaded_count.read(); ++i) list.push_back(msg(i, i));
  ChatViewProps p;
  p.chat_id = "home";
  p.preloaded_messages = ChatMessageList{std::move(list)};
  return veltra::component(StateProbe, std::move(p));
}

TEST_F(ChatViewTest, PreloadedSharedFollowsTheProps) {
  TestDom dom(PreloadHost);
  preloaded_count.set(2);
  dom.settle();
  EXPECT_EQ(ids(probed->preloaded_shared.peek()->items), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(ids(probed->messages.peek().items), (std::vector<std::uint32_t>{1})) << "messages keep theirs";
}

TEST_F(ChatViewTest, InspectionShowsTheInspectionViewForOtherChatsAndSwapsWhileMounted) {
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  // The Home chat is the Home tab's screen.
  for (auto [id, screen] : {std::pair{"home", "screen-home-feed"}, std::pair{"self", "screen-chat"}}) {
    TestDom dom(ChatView, props(id));
    EXPECT_TRUE(dom.find_by_id(screen)) << id;
    EXPECT_FALSE(dom.find_by_id("screen-le-inspect-chat")) << id;
  }
  {
    TestDom dom(ChatView, props(kDm));
    auto view = dom.find_by_id("screen-le-inspect-chat");
    ASSERT_TRUE(view);
    EXPECT_EQ(dom.attribute(*view, "data-group-id"), std::nullopt) << "no group id when empty";
    EXPECT_FALSE(dom.find_by_id("screen-chat"));
  }
  ChatViewProps group = props("chan-1");
  group.group_id = "grp-1";
  group.is_group = true;
  TestDom dom(ChatView, group);
  ASSERT_TRUE(dom.find_by_id("screen-le-inspect-chat"));
  EXPECT_EQ(dom.attribute(*dom.find_by_id("screen-le-inspect-chat"), "data-group-id"), "grp-1");

  le_mode::LE_INSPECTING.set(std::nullopt);
  dom.settle();
  EXPECT_TRUE(dom.find_by_id("screen-chat"));
  EXPECT_FALSE(dom.find_by_id("screen-le-inspect-chat"));
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "grp-1") << "the body's effects ran on the swap";
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  dom.settle();
  EXPECT_TRUE(dom.find_by_id("screen-le-inspect-chat"));
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "") << "the body's guard released the group";
}

TEST_F(ChatViewTest, TheOpenGroupMarkIsReleasedOnlyWhileItIsStillThisViews) {
  ChatViewProps group = props("chan-1");
  group.group_id = " grp-1 ";
  group.is_group = true;
  {
    TestDom dom(ChatView, group);
    EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "grp-1");
  }
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "");
  {
    TestDom dom(ChatView, group);
    OPEN_CHAT_GROUP_ID.set("grp-other");
  }
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "grp-other");
}

TEST_F(ChatViewTest, OpeningPickersNeverMovesTheScrollAreaOrTheComposerSlot) {
  sign_in_as(kOwn);
  chat_open::remember_dm_peer_account_number(kDm, 7);
  friend_state::BLOCKED_USERS.set({"tavikaccountid7"});
  TestDom dom(LayoutProbe, props(kDm));
  // Where a node sits among the column's children, and how many there are.
  auto place = [&](std::optional<veltra::ElementId> id) {
    const auto children = dom.node(*dom.find_by_id("screen-chat")).children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (id && children[i]->id() == *id) return std::pair{i, children.size()};
    }
    return std::pair{children.size(), children.size()};
  };
  // The header, then the closed sheets and dialogs, each holding its place.
  EXPECT_EQ(place(dom.find_by_id("chat-messages-scroll")).first, 1u + kOverlaySlots);
  auto bar_is_last = [&] {
    const auto [at, count] = place(dom.find_by_attribute("data-app-test", "chat-blocked-by-me-bar"));
    return at + 1 == count;
  };
  EXPECT_TRUE(bar_is_last());

  // The pickers open in their own places below the scroll area, above the composer slot.
  for (auto flag : {probed->composer.attach_menu_open, probed->composer.contact_picker_open,
                    probed->composer.gif_picker_open, probed->composer.brainrot_popup_open}) {
    flag.set(true);
    dom.settle();
    EXPECT_EQ(place(dom.find_by_id("chat-messages-scroll")).first, 1u + kOverlaySlots);
    EXPECT_TRUE(bar_is_last());
  }
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "gif-picker"));
  dom.click(*dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_FALSE(probed->composer.attach_menu_open.peek()) << "the backdrop closes the attach menu";
}

TEST_F(ChatViewTest, PickersUnmountWhilePostingIsNotAllowedAndReturnWithTheirFlags) {
  ChatViewProps channel = props("0a1b2c3d-0000-4000-8000-00000000abcd");
  channel.group_id = "grp-1";
  channel.is_group = true;
  TestDom dom(LayoutProbe, channel);
  probed->composer.gif_picker_open.set(true);
  probed->composer.contact_picker_open.set(true);
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "gif-picker")) << "membership unknown: kind 2";
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "contact-picker"));
  auto bar = dom.find_by_attribute("data-app-test", "chat-locked-channel-bar");
  ASSERT_TRUE(bar);
  EXPECT_NE(dom.text(*bar).find("Checking your group membership\u2026"), std::string::npos);
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "member-role-picker")) << "always mounted";

  // The group list names the group, and the member agreed to its rules.
  sign_in_as(kOwn);
  groups_api::GroupRecord group;
  group.group_id = "grp-1";
  groups_api::note_server_group_ids({group});
  group_members::set_member_roles_local("grp-1", kOwn, {"Agreed"});
  chat_list::GroupChannelsCacheMap cache;
  (*cache.mutable_entries())["grp-1"].add_entries()->set_channel_uuid(channel.chat_id);
  chat_list::GROUP_CHANNELS_CACHE.set(cache);
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "gif-picker"));
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "contact-picker"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "chat-locked-channel-bar"));
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "member-role-picker"));
}

TEST_F(ChatViewTest, TheSignOutResetRestoresTheGlobals) {
  OPEN_CHAT_GROUP_ID.set("grp-1");
  CHAT_BACKGROUND_STYLE.set("background: red;");
  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "");
  EXPECT_EQ(CHAT_BACKGROUND_STYLE.peek(), "background: var(--tc-bg-primary);");
}

TEST_F(ChatViewTest, MountedPickersTable) {
  const MountedPickers all{true, true, true, true};
  EXPECT_EQ(mounted_pickers(0, all), all);
  EXPECT_EQ(mounted_pickers(0, {.gif_picker = true}), (MountedPickers{.gif_picker = true}));
  EXPECT_EQ(mounted_pickers(1, all), MountedPickers{});
  EXPECT_EQ(mounted_pickers(2, all), MountedPickers{});
}

// The cards sheet's pick goes to the conversation's gift action as this selection.
TEST(GiftSelectionOf, TheSheetsPickReadsAsTheHandleAndTheCardsRate) {
  const auto cards = brainrot_catalog::parse_brainrot_catalog({}, {{3, 1}});
  brainrot_cards_popup::GiftRequest request{{"tavikaccountid8", "Eight", "eight"}, cards[2]};
  const conversation::GiftSelection with_handle = gift_selection_of("room-8", request);
  EXPECT_EQ(with_handle, (conversation::GiftSelection{.recipient_id = "tavikaccountid8",
                                                      .display = "@eight",
                                                      .chat_id = "room-8",
                                                      .card_id = 3,
                                                      .golden = true,
                                                      .card_name = "Frog Popcorn Cannon",
                                                      .card_number = 35}));
  EXPECT_EQ(conversation::gift_announcement(with_handle),
            "You gifted @eight Frog Popcorn Cannon Brainrot (35).");
  request.recipient.handle.clear();
  EXPECT_EQ(gift_selection_of("room-8", request).display, "Eight");
}

TEST_F(ChatViewTest, RowsCarryTheirIdsAndTheBackControlCallsBack) {
  chat_local::save_chat_messages_local(kDm, {msg(2, 20, 900), msg(1, 10)});
  int backs = 0;
  ChatViewProps p = props(kDm);
  p.callbacks.on_back = [&] { ++backs; };
  TestDom dom(ChatView, p);
  auto row = dom.find_by_attribute("data-server-msg-id", "900");
  ASSERT_TRUE(row);
  EXPECT_EQ(dom.attribute(*row, "data-msg-id"), "2");
  EXPECT_TRUE(dom.find_by_attribute("data-msg-id", "1"));
  EXPECT_TRUE(dom.find_by_text("m2"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "chat-blocked-by-me-bar"));
  dom.click(*dom.find_by_id("chat-back"));
  EXPECT_EQ(backs, 1);
  ChatViewProps unset = props(kDm);
  TestDom quiet(ChatView, unset);
  quiet.click(*quiet.find_by_id("chat-back"));  // an unset handler does nothing
}

}  // namespace
}  // namespace tavik::chat_view

namespace tavik::chat_view {
namespace {

// The chat view of `given_chat` over a list of `preloaded_count` messages.
veltra::GlobalSignal<std::string> given_chat{[] { return std::string("home"); }};
std::vector<std::string> opened_lines;

veltra::Element GivenListHost() {
  std::vector<wire::ChatMessage> list;
  for (int i = 1; i <= preloaded_count.read(); ++i) {
    list.push_back(msg(i, i));
    list.back().set_source_chat_id("chat-" + std::to_string(i));
  }
  ChatViewProps p;
  p.chat_id = given_chat.read();
  p.preloaded_messages = ChatMessageList{std::move(list)};
  p.callbacks.on_open_listed_chat = [](std::string chat, std::optional<std::int64_t>) {
    opened_lines.push_back(std::move(chat));
  };
  return veltra::component(ChatView, std::move(p));
}

std::size_t shown_rows(const TestDom& dom) {
  const std::string html = dom.html();
  std::size_t rows = 0;
  for (auto at = html.find("data-msg-id="); at != std::string::npos; at = html.find("data-msg-id=", at + 1))
    ++rows;
  return rows;
}

TEST_F(ChatViewTest, OnlyTheHomeAndHeldNotesListsFollowTheGivenList) {
  sign_in_as(kOwn);
  struct Case {
    const char* chat;
    bool hold;
    std::size_t rows_after;
  } cases[] = {{"home", false, 3}, {"self", true, 3}, {kDm, false, 1}};
  for (const Case& c : cases) {
    ui_flags::SELF_NOTES_HOLD.set(c.hold);
    given_chat.set(c.chat);
    preloaded_count.set(1);
    TestDom dom(GivenListHost);
    EXPECT_EQ(shown_rows(dom), 1u) << c.chat;
    preloaded_count.set(3);
    dom.settle();
    EXPECT_EQ(shown_rows(dom), c.rows_after) << c.chat;
  }
}

TEST_F(ChatViewTest, TheHomeChatHasItsOwnHeaderAndItsJumpIconsOpenTheirChats) {
  given_chat.set("home");
  preloaded_count.set(2);
  opened_lines.clear();
  TestDom dom(GivenListHost);
  EXPECT_FALSE(dom.find_by_id("chat-back")) << "no back button at Home";
  ASSERT_TRUE(dom.find_by_id("home-settings-gear"));
  EXPECT_TRUE(dom.find_by_text("Home"));
  EXPECT_FALSE(dom.find_by_id("home-pill-outgoing")) << "the switch only while the Outgoing tab is on";
  ASSERT_TRUE(dom.find_by_text("m2"));
  dom.click(*dom.find_by_text("m2"));
  EXPECT_TRUE(opened_lines.empty()) << "a line's own tap opens nothing";
  const auto jumps = dom.find_all_by_attribute("data-jump", "1");
  ASSERT_EQ(jumps.size(), 2u);
  dom.click(jumps[1]);
  EXPECT_EQ(opened_lines, std::vector<std::string>{"chat-2"});

  app_switches::OCD_OUTGOING_TAB.set(true);
  dom.settle();
  dom.click(*dom.find_by_id("home-pill-outgoing"));
  EXPECT_TRUE(ui_flags::HOME_OUTGOING_VIEW.peek());

  // Another chat's lines open nothing, and it keeps its back button.
  given_chat.set(kDm);
  opened_lines.clear();
  TestDom dm(GivenListHost);
  EXPECT_TRUE(dm.find_by_id("chat-back"));
  dm.click(*dm.find_by_text("m1"));
  EXPECT_TRUE(opened_lines.empty());
}

}  // namespace
}  // namespace tavik::chat_view
