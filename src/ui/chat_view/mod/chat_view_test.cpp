
#include "src/ui/chat_view/mod/chat_view.h"
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/conversation/testing/chat_fixtures.h"
#include "src/ui/chat_view/conversation/testing/settle_tasks.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/message_menu/message_menu.h"
#include "src/ui/chat_view/mod/chat_view_layout.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/chat_view/mod/header_handlers.h"
#include "src/ui/chat_view/mod/menu_answers.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/link_embeds/maps_addresses.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/self_notes_sync/self_note_send.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/ui_flags/report_result.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;
using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid1";
// The own notes chat is a DM id with the own account on both sides. The view is opened as "self",
// while the messages and the last seen mark are stored under this id.
constexpr const char* kNotes = "app-dm:tavikaccountid1-tavikaccountid1";
// Names the same two accounts as kRoom in another id form. Tests save a DM route from this id to
// kRoom, and the chat is then stored under kRoom.
constexpr const char* kPeerChat = "app-id-dm:tavikaccountid1-tavikaccountid2";
constexpr const char* kRoom = "app-dm:tavikaccountid1-tavikaccountid2";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

// The text is derived from the id, so msg(2, ...) can be looked up in the DOM as "m2". Without a
// server_id the field stays unset rather than zero.
wire::ChatMessage msg(std::uint32_t id, std::int64_t sent_at, std::optional<std::int64_t> server_id = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_sent_at_ts(sent_at);
  m.set_text("m" + std::to_string(id));
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

// Keeps list order, so one comparison checks both which messages are present and how they were
// sorted.
std::vector<std::uint32_t> ids(const std::vector<wire::ChatMessage>& list) {
  std::vector<std::uint32_t> out;
  for (const auto& m : list) out.push_back(m.id());
  return out;
}

// Writes a signed 64-bit record straight into the store, which lets a test plant values that do
// not fit the unsigned 32-bit mark the view works with. `key` has to be the resolved chat key, not
// the chat id, where the two differ.
void store_last_seen(const std::string& key, std::int64_t value) {
  store::I64Value v;
  v.set_value(value);
  app_client_store::set_value("app.chat.last_seen." + key, v);
}

// The state of the last render of StateProbe.
std::optional<ChatViewState> probed;

// Renders nothing, so tests of the state run without header, rows or composer. Each render
// overwrites the kept copy.
veltra::Element StateProbe(const ChatViewProps& p) {
  probed = use_chat_view_state(p);
  return veltra::empty();
}

// The layout over the real state, with the state kept for the test to write.
veltra::Element LayoutProbe(const ChatViewProps& p) {
  // The copy kept in `probed` shares its signals with the state rendered here, so a set() through
  // it reaches this mounted layout.
  const ChatViewState s = use_chat_view_state(p);
  probed = s;
  // The gate is worked out again on each render from the current group data. That is how a change
  // of membership mounts or unmounts the pickers without a new mount.
  return chat_view_layout(
      p, s, derive_posting_gate(read_posting_gate_inputs(p.chat_id, p.title, p.group_id, p.is_group)));
}

class ChatViewTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  // `probed` is a global, so a state left in it would satisfy the next test's ASSERT_TRUE(probed)
  // even if nothing had rendered. The second account reset keeps stored messages from reaching the
  // next test.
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

// Checks which source fills the list at mount: the stored chat comes first, then the preloaded
// list, then nothing. Home never looks at its stored messages, and "self" needs a signed-in
// account because its key is built from the own id.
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
  // The preloaded ids 5 (time 20) and 3 (time 10) come out as {3, 5}, and next_local_id is the
  // highest id plus one, 6. In "chat-stored" both times are 30, so the server ids decide: 2
  // (server 100) goes before 1 (server 200), and the next id is 3. An empty list starts counting
  // at 1.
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
    // SetUp runs once for the whole table, so each case has to clear the store itself. Otherwise
    // the sign-in and route of one case would still hold in the next.
    app_client_store::testing::start_fresh_account();
    // Each source holds ids that no other source uses, so the expected ids tell which one was
    // read. A 77 would mean Home read its cache, and a 66 that the peer chat was read under its
    // unresolved id instead of the room.
    chat_local::save_chat_messages_local("home", {msg(77, 1)});
    chat_local::save_chat_messages_local(kNotes, {msg(9, 2), msg(8, 1)});
    chat_local::save_chat_messages_local("chat-stored", {msg(1, 30, 200), msg(2, 30, 100)});
    chat_local::save_chat_messages_local(kPeerChat, {msg(66, 1)});
    chat_local::save_chat_messages_local(kRoom, {msg(4, 1)});
    if (c.signed_in) sign_in_as(kOwn);
    api::DmRouteRecord route;
    route.set_room_id(kRoom);
    api::save_dm_route(kPeerChat, route);
    // With the hold on, "self" shows the preloaded {3, 5} although notes 8 and 9 are stored. The
    // flag is written in each case, false included, so an earlier true cannot carry over.
    ui_flags::SELF_NOTES_HOLD.set(c.hold);

    TestDom dom(StateProbe, props(c.chat_id, c.preloaded));
    ASSERT_TRUE(probed) << c.name;
    EXPECT_EQ(ids(probed->conversation.messages.peek().items), c.expected) << c.name;
    EXPECT_EQ(probed->conversation.next_local_id.peek(), c.next_local_id) << c.name;
  }
}

// The props keep the app-id-dm form while storage uses the room from the route. The mark is stored
// under kRoom alone, so reading 12 shows that the lookup went through the resolved key. An id
// without a saved route resolves to itself.
TEST_F(ChatViewTest, AKnownRoomKeysTheChatWhileTheChatIdStays) {
  sign_in_as(kOwn);
  api::DmRouteRecord route;
  route.set_room_id(kRoom);
  api::save_dm_route(kPeerChat, route);
  store_last_seen(kRoom, 12);
  TestDom dom(StateProbe, props(kPeerChat));
  EXPECT_EQ(probed->conversation.chat_key.peek(), kRoom);
  EXPECT_EQ(probed->conversation.last_seen_message_id.peek(), 12u) << "read under the chat key";
  EXPECT_EQ(resolve_chat_key("app-id-dm:tavikaccountid1-tavikaccountid3"),
            "app-id-dm:tavikaccountid1-tavikaccountid3")
      << "no route yet";
}

// The mark is stored as a signed 64-bit number and read as an unsigned 32-bit one. 4294967295 is
// 2^32 - 1 and still reads; 4294967296 is absent instead of wrapping to 0, and -1 is absent
// instead of wrapping to 4294967295. Zero is a real mark, distinct from no mark.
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
    // Each case starts from a missing key, so the case with nothing stored does not depend on its
    // place in the table.
    app_client_store::remove_value("app.chat.last_seen.chat-a");
    if (c.stored) store_last_seen("chat-a", *c.stored);
    // The -99 appears only in a failure message, where it stands for "nothing stored"; no case
    // stores that value.
    EXPECT_EQ(read_last_seen_mark("chat-a"), c.expected) << c.stored.value_or(-99);
  }
  store_last_seen(kNotes, 7);
  EXPECT_EQ(read_last_seen_mark("self"), 7u) << "self is the own notes chat";
  // Home has no last seen mark, even with a value sitting under its key.
  store_last_seen("home", 7);
  EXPECT_EQ(read_last_seen_mark("home"), std::nullopt);
}

// How many messages the host below hands the chat view.
veltra::GlobalSignal<int> preloaded_count{[] { return 1; }};

// read() subscribes this host to the count, so setting the count renders it again and hands new
// props to a StateProbe that stays mounted. This separates what follows the props from what was
// set once at mount.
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
  // The view was mounted with one message and is now handed two. preloaded_shared moves to {1, 2},
  // while the conversation's own list stays {1}, so new props cannot overwrite messages the chat
  // has gathered since.
  preloaded_count.set(2);
  dom.settle();
  EXPECT_EQ(ids(probed->preloaded_shared.peek()->items), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(ids(probed->conversation.messages.peek().items), (std::vector<std::uint32_t>{1}))
      << "messages keep theirs";
}

TEST_F(ChatViewTest, InspectionShowsTheInspectionViewForOtherChatsAndSwapsWhileMounted) {
  // Set before the mounts, so the very first render has to choose the inspection view. Home and
  // "self" are exempt and keep their normal screens.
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
  // This DOM stays mounted to the end of the test, so the changes below swap the two views inside
  // one ChatView rather than across new mounts.
  TestDom dom(ChatView, group);
  ASSERT_TRUE(dom.find_by_id("screen-le-inspect-chat"));
  EXPECT_EQ(dom.attribute(*dom.find_by_id("screen-le-inspect-chat"), "data-group-id"), "grp-1");

  // OPEN_CHAT_GROUP_ID is the witness for the swap. The chat body's mount effects write the group
  // id into it, and the body's cleanup empties it when the inspection view takes its place.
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

// On unmount the view clears the global only if it still holds the id this view wrote.
TEST_F(ChatViewTest, TheOpenGroupMarkIsReleasedOnlyWhileItIsStillThisViews) {
  ChatViewProps group = props("chan-1");
  // The id is trimmed before it is published: " grp-1 " reads back as "grp-1". The comparison on
  // release must use the trimmed form too, or the mark would stay set after the unmount.
  group.group_id = " grp-1 ";
  group.is_group = true;
  {
    TestDom dom(ChatView, group);
    EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "grp-1");
  }
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "");
  {
    TestDom dom(ChatView, group);
    // Plays the part of another view taking over the mark while this one is still mounted.
    // Clearing it on unmount would wipe out the newer owner's group.
    OPEN_CHAT_GROUP_ID.set("grp-other");
  }
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "grp-other");
}

TEST_F(ChatViewTest, OpeningPickersNeverMovesTheScrollAreaOrTheComposerSlot) {
  sign_in_as(kOwn);
  chat_open::remember_dm_peer_account_number(kDm, 7);
  // With the peer's number known and that peer blocked, the composer slot shows the blocked-by-me
  // bar. The test uses this bar as its marker for where the slot sits.
  friend_state::BLOCKED_USERS.set({"tavikaccountid7"});
  TestDom dom(LayoutProbe, props(kDm));
  // Where a node sits among the column's children, and how many there are.
  auto place = [&](std::optional<veltra::ElementId> id) {
    const auto children = dom.node(*dom.find_by_id("screen-chat")).children();
    // A node that is absent, or not a direct child of the column, gets an index equal to the child
    // count. bar_is_last then fails for it, since count + 1 never equals count.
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
    // The flags are not lowered inside the loop, so the places are checked with one, two, three
    // and finally four pickers open together. The lookups after the loop rely on the attach menu
    // and the gif picker both still being open.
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
  // The flags are raised while posting is refused. They keep their value although nothing mounts,
  // so the pickers appear further down without another tap.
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
  // Three facts together open the gate: the server's group ids contain grp-1, the own account
  // holds the "Agreed" role there, and the channels cache lists this chat as one of the group's
  // channels. The role is recorded for kOwn, so it counts only with that account signed in.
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

// The fixtures lean on this: the account reset puts these global signals back to their defaults as
// well as clearing the store, so an open group or a background cannot leak from one account to the
// next.
TEST_F(ChatViewTest, TheSignOutResetRestoresTheGlobals) {
  OPEN_CHAT_GROUP_ID.set("grp-1");
  CHAT_BACKGROUND_STYLE.set("background: red;");
  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(OPEN_CHAT_GROUP_ID.peek(), "");
  EXPECT_EQ(CHAT_BACKGROUND_STYLE.peek(), "background: var(--tc-bg-primary);");
}

// The first argument is the post kind. Kind 0 passes the requested pickers through unchanged,
// while kinds 1 and 2 mount none of them whatever was requested.
TEST_F(ChatViewTest, MountedPickersTable) {
  const MountedPickers all{true, true, true, true};
  EXPECT_EQ(mounted_pickers(0, all), all);
  EXPECT_EQ(mounted_pickers(0, {.gif_picker = true}), (MountedPickers{.gif_picker = true}));
  EXPECT_EQ(mounted_pickers(1, all), MountedPickers{});
  EXPECT_EQ(mounted_pickers(2, all), MountedPickers{});
}

// The cards sheet's pick goes to the conversation's gift action as this selection.
TEST(GiftSelectionOf, TheSheetsPickReadsAsTheHandleAndTheCardsRate) {
  // The list is indexed from zero, so cards[2] is the card whose id is 3 in the expected
  // selection.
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
  // The display name prefers the handle and puts an @ before it, so "eight" becomes "@eight". With
  // an empty handle it falls back to the plain name, "Eight", without an @.
  request.recipient.handle.clear();
  EXPECT_EQ(gift_selection_of("room-8", request).display, "Eight");
}

TEST_F(ChatViewTest, RowsCarryTheirIdsAndTheBackControlCallsBack) {
  // Message 2 has a server id and its row carries both attributes. Message 1 has none, so its row
  // is looked up by the local id alone.
  chat_local::save_chat_messages_local(kDm, {msg(2, 20, 900), msg(1, 10)});
  int backs = 0;
  ChatViewProps p = props(kDm);
  // Captures `backs` by reference. It is declared before `dom`, so it is destroyed after it and
  // outlives the view that may call this.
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
// A plain vector that no fixture empties, so a test has to clear it before it reads what a tap
// recorded.
std::vector<std::string> opened_lines;

// Mounts the whole ChatView, not a probe, so its effects and rows take part. Both signals are read
// here, so a test can change the given list while the view stays mounted.
veltra::Element GivenListHost() {
  std::vector<wire::ChatMessage> list;
  for (int i = 1; i <= preloaded_count.read(); ++i) {
    list.push_back(msg(i, i));
    // Message i comes from "chat-i", so a recorded chat tells which line was tapped.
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

// Counts the attribute in the HTML text. "data-server-msg-id=" does not contain "data-msg-id=", so
// a row with both attributes counts once. Each search resumes one past the last hit, or it would
// find the same hit forever.
std::size_t shown_rows(const TestDom& dom) {
  const std::string html = dom.html();
  std::size_t rows = 0;
  for (auto at = html.find("data-msg-id="); at != std::string::npos; at = html.find("data-msg-id=", at + 1))
    ++rows;
  return rows;
}

// The given list grows from one message to three after the mount. Home and the held notes are
// views of that list and show 3 rows; the DM took its list at mount and stays at 1.
TEST_F(ChatViewTest, OnlyTheHomeAndHeldNotesListsFollowTheGivenList) {
  sign_in_as(kOwn);
  struct Case {
    const char* chat;
    bool hold;
    std::size_t rows_after;
  } cases[] = {{"home", false, 3}, {"self", true, 3}, {kDm, false, 1}};
  for (const Case& c : cases) {
    // The signals are set before the mount because the host reads them in its first render. The
    // count has to go back to 1 each time, as the previous case left it at 3.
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

// Home's first render draws only what its screen shows; the rest of the
// first window comes with the next render, after the first paint. Other
// chats draw their whole first window at once.
TEST_F(ChatViewTest, HomeDrawsItsFirstScreenFirstAndTheRestOfItsWindowAfter) {
  sign_in_as(kOwn);
  for (auto [chat, first] : {std::pair{"home", kFirstScreenRows}, std::pair{"self", kFirstWindowRows},
                             std::pair{kDm, kFirstWindowRows}}) {
    // One message is far less than a window, so the size found here follows from the kind of chat
    // and not from the list's length. StateProbe runs the state hook alone, which leaves the
    // window at its starting size; the full view below goes on to draw all 40 rows.
    TestDom probe(StateProbe, props(chat, std::vector<wire::ChatMessage>{msg(1, 1)}));
    ASSERT_TRUE(probed);
    EXPECT_EQ(probed->render_window.peek(), (RowWindow{first, std::nullopt})) << chat;
  }
  given_chat.set("home");
  preloaded_count.set(40);
  TestDom dom(GivenListHost);
  EXPECT_EQ(shown_rows(dom), 40u) << "the rest came";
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
  // The icons come in list order, so index 1 belongs to the second line, whose source is "chat-2".
  const auto jumps = dom.find_all_by_attribute("data-jump", "1");
  ASSERT_EQ(jumps.size(), 2u);
  dom.click(jumps[1]);
  EXPECT_EQ(opened_lines, std::vector<std::string>{"chat-2"});

  // The switch is read live: turning it on after the mount is enough to add the pill to the
  // header.
  app_switches::OCD_OUTGOING_TAB.set(true);
  dom.settle();
  dom.click(*dom.find_by_id("home-pill-outgoing"));
  EXPECT_TRUE(ui_flags::HOME_OUTGOING_VIEW.peek());

  // Another chat's lines open nothing, and it keeps its back button.
  given_chat.set(kDm);
  // The jump above left "chat-2" in the vector, which would make the emptiness check below fail.
  opened_lines.clear();
  TestDom dm(GivenListHost);
  EXPECT_TRUE(dm.find_by_id("chat-back"));
  dm.click(*dm.find_by_text("m1"));
  EXPECT_TRUE(opened_lines.empty());
}

// The message menu through the view: its Reply fills the composer's reply
// bar, its Mention the composer, and a chat opened to reply lands on the bar.
namespace menu_in_the_view {

using testing::probed_state;

using testing::menu_message;

class ChatViewMessageMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as(kOwn);
  }
  void TearDown() override {
    probed_state.reset();
    app_client_store::testing::start_fresh_account();
  }
  // The title "Seven" is also the label for the other party's messages, which is why the tests
  // expect "Seven: hi there" in the reply bar and "@Seven " in the composer.
  static ChatViewProps props() {
    ChatViewProps p;
    p.chat_id = kDm;
    p.title = "Seven";
    return p;
  }
  // Stands in for the long press by writing the menu's target directly. `target` is a message's
  // local id, and -1 means no menu. The settle puts the menu in the DOM, where entry() and arm()
  // look for it.
  static void open(TestDom& dom, std::vector<wire::ChatMessage> list, std::int32_t target) {
    probed_state->conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(list))});
    probed_state->message_menu.menu_target.set(target);
    dom.settle();
  }
  static std::optional<veltra::ElementId> entry(TestDom& dom, std::string_view name) {
    return dom.find_by_attribute("data-menu-entry", name);
  }
  // Entries and backdrop ignore clicks until a pointer has gone down inside the menu, so call this
  // before each click meant to act. The menu must already be drawn, because the lookup is
  // dereferenced unchecked.
  static void arm(TestDom& dom) {
    dom.fire(*dom.find_by_attribute("data-app-test", "message-menu"), "pointerdown", veltra::PointerData{});
  }
};

TEST_F(ChatViewMessageMenu, NothingActsBeforeAPointerDownInsideTheMenu) {
  TestDom dom(testing::ChatViewProbe, props());
  open(dom, {menu_message(1, "hi there", false, 900)}, 1);
  // The armed flag is global and belongs to no single menu, so one left raised earlier would let
  // the two clicks below act.
  clear_menu_gesture();
  dom.click(*entry(dom, "reply"));
  dom.click(*dom.find_by_attribute("data-app-test", "message-menu-backdrop"));
  EXPECT_EQ(probed_state->message_menu.menu_target.peek(), 1)
      << "the release of the long press closes nothing";
  EXPECT_FALSE(probed_state->composer.reply_target.peek());

  arm(dom);
  dom.click(*entry(dom, "reply"));
  EXPECT_EQ(probed_state->message_menu.menu_target.peek(), -1);
  EXPECT_EQ(probed_state->composer.reply_target.peek(), "Seven: hi there");
  // The reply refers to the message by its server id, 900, while the menu was opened by the local
  // id, 1.
  EXPECT_EQ(probed_state->composer.reply_target_id.peek(), ReplyTargetId{std::uint64_t{900}});
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "reply-bar"));
  EXPECT_FALSE(menu_gesture_armed()) << "a closed menu lowers the flag";

  // Closing lowered the flag, so the reopened menu needs a pointerdown of its own before its
  // backdrop responds.
  probed_state->message_menu.menu_target.set(1);
  dom.settle();
  arm(dom);
  dom.click(*dom.find_by_attribute("data-app-test", "message-menu-backdrop"));
  EXPECT_EQ(probed_state->message_menu.menu_target.peek(), -1);
}

TEST_F(ChatViewMessageMenu, MentionAppendsTheLabelExceptForAnOwnMessage) {
  TestDom dom(testing::ChatViewProbe, props());
  // The own message is tried first. The composer must still read "hey " afterwards, so the later
  // text proves that exactly one mention was added.
  open(dom, {menu_message(1, "hi", false, 900), menu_message(2, "mine", true, 901)}, 2);
  probed_state->composer.composer_text.set("hey ");
  arm(dom);
  dom.click(*entry(dom, "mention"));
  EXPECT_EQ(probed_state->message_menu.menu_target.peek(), -1) << "the menu closes all the same";
  EXPECT_EQ(probed_state->composer.composer_text.peek(), "hey ");

  // The mention is appended after the typed text with a trailing space: "hey " and "@Seven " give
  // "hey @Seven ".
  probed_state->message_menu.menu_target.set(1);
  dom.settle();
  arm(dom);
  dom.click(*entry(dom, "mention"));
  EXPECT_EQ(probed_state->composer.composer_text.peek(), "hey @Seven ");
  EXPECT_TRUE(probed_state->composer_focus.peek());
}

// A chat opened to reply to a message (from a Home line) lands with the
// reply bar on it as soon as the message is in the list, once.
TEST_F(ChatViewMessageMenu, AChatOpenedToReplySetsTheReplyBarOnItsMessage) {
  ChatViewProps p = props();
  // This is a server id: 901 picks out the message whose local id is 2.
  p.focus_message_id = 901;
  p.reply_to_focus = true;
  // Plays the part of messages arriving after the chat has opened. The settle gives whatever
  // watches the list its chance to run.
  const auto show = [](TestDom& dom, std::vector<wire::ChatMessage> list) {
    probed_state->conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(list))});
    dom.settle();
  };
  {
    TestDom dom(testing::ChatViewEffectsProbe, p);
    EXPECT_FALSE(probed_state->composer.reply_target.peek()) << "the message is not in the list yet";
    show(dom, {menu_message(1, "hi", false, 900), menu_message(2, "lunch at noon?", false, 901)});
    EXPECT_EQ(probed_state->composer.reply_target.peek(),
              std::optional<std::string>("Seven: lunch at noon?"));
    EXPECT_EQ(probed_state->composer.reply_target_id.peek(),
              std::optional<ReplyTargetId>(ReplyTargetId{std::uint64_t{901}}));

    // Closed by the user, it stays closed as the list changes.
    probed_state->composer.reply_target.set(std::nullopt);
    // Text and id make up one reply, so both are cleared. Message 901 is still in the list when
    // the next one arrives, so the reply must be set once per opening and not whenever the message
    // is found.
    probed_state->composer.reply_target_id.set(std::nullopt);
    show(dom, {menu_message(1, "hi", false, 900), menu_message(2, "lunch at noon?", false, 901),
               menu_message(3, "ok", false, 902)});
    EXPECT_FALSE(probed_state->composer.reply_target.peek());
  }
  // Opened on the message without a reply asked for: no bar.
  p.reply_to_focus = false;
  TestDom plain(testing::ChatViewEffectsProbe, p);
  show(plain, {menu_message(2, "lunch at noon?", false, 901)});
  EXPECT_FALSE(probed_state->composer.reply_target.peek());
}

}  // namespace menu_in_the_view

// The member dialogs the message menu opens: muting and kicking the author of
// a message against the stand-in, the audit line each leaves in the chat, and
// the notice of a refused mention.
namespace member_dialogs_in_the_view {

using json = nlohmann::json;
using testing::probed_state;
using testing::wait_for;

// Plants an owned group before each test, so a refusal seen here comes from the case under test
// and not from missing powers.
class MemberActions : public testing::GroupMemberActionsTest {
 protected:
  // The user owns the group (every power) and may post in it.
  void SetUp() override {
    GroupMemberActionsTest::SetUp();
    own_group();
  }
  void TearDown() override {
    GroupMemberActionsTest::TearDown();
    probed_state.reset();
  }
  // For a group the chat id doubles as the group id, so the audit lines, the stored messages and
  // the request paths all go by one id.
  static ChatViewProps props(std::string chat_id, bool group) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Eight";
    p.is_group = group;
    if (group) p.group_id = p.chat_id;
    return p;
  }
  // The tests here pass -1, which fills the list without opening a menu; tap() opens it later on
  // the chosen message.
  static void open(TestDom& dom, std::vector<wire::ChatMessage> list, std::int32_t target) {
    probed_state->conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(list))});
    probed_state->message_menu.menu_target.set(target);
    dom.settle();
  }
  // Opens the menu on `target` and taps the entry, the menu armed.
  static void tap(TestDom& dom, std::int32_t target, std::string_view entry) {
    testing::tap_menu_entry(dom, probed_state->message_menu.menu_target, target, entry);
  }
  static bool toast_shown(TestDom& dom, std::string_view text) { return testing::script_shown(dom, text); }
  // Built afresh from the recorded requests on each call, so wait_for can poll it. The bodies are
  // parsed, which keeps key order and spacing out of the comparison. With no request it is an
  // empty array.
  static json mute_bodies() {
    json bodies = json::array();
    for (const json& r : requests(std::string("/v1/groups/g1/members/") + kMember + "/mute"))
      bodies.push_back(json::parse(r["body_text"].get<std::string>()));
    return bodies;
  }
  // Walks the whole dialog for message 1. `pill` is the visible duration, so "1 month" looks for
  // "mute-pill-1 month". The settle between the two clicks lets the choice be drawn before it is
  // confirmed.
  static void confirm_mute(TestDom& dom, std::string_view pill) {
    tap(dom, 1, "mute");
    dom.click(*dom.find_by_attribute("data-app-test", std::string("mute-pill-") + std::string(pill)));
    dom.settle();
    dom.click(*dom.find_by_attribute("data-app-test", "mute-confirm"));
    dom.settle();
  }
};

TEST_F(MemberActions, TheMuteDialogNamesTheDurationAndACardClickKeepsItOpen) {
  TestDom dom(testing::ChatViewProbe, props(kGroup, true));
  open(dom, {message(1, "hi", 900)}, -1);
  tap(dom, 1, "mute");
  ASSERT_TRUE(dom.find_by_attribute("data-app-test", "mute-dialog"));
  // No pill has been tapped yet: one day is the choice the dialog starts with.
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "mute-confirm")), "Mute for 1 day");
  dom.click(*dom.find_by_attribute("data-app-test", "mute-pill-1 week"));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "mute-confirm")), "Mute for 1 week");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "mute-sentence")),
            "Lee won\u2019t be able to send messages here for 1 week (they can still read). It auto-expires "
            "\u2014 the mute lifts itself, and you can lift it early.");
  dom.click(*dom.find_by_attribute("data-app-test", "mute-pill-Permanent"));
  // A click on the card must not count as one on the backdrop, which closes the dialog. Reading
  // the confirm text afterwards shows that the dialog is still there and that the Permanent choice
  // was kept.
  dom.click(*dom.find_by_attribute("data-app-test", "mute-dialog"));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "mute-confirm")), "Mute permanently");
  EXPECT_EQ(
      dom.text(*dom.find_by_attribute("data-app-test", "mute-sentence")),
      "Lee won\u2019t be able to send messages here permanently (they can still read). This mute has no "
      "expiry \u2014 it stays until you lift it.");
  dom.click(*dom.find_by_attribute("data-app-test", "mute-dialog-backdrop"));
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "mute-dialog"));
  // Picking durations and dismissing the dialog sends nothing; the request belongs to the confirm
  // button.
  EXPECT_TRUE(requests(std::string("/v1/groups/g1/members/") + kMember + "/mute").empty());
}

TEST_F(MemberActions, TheMentionNoticeShowsTheRefusalUntilOk) {
  TestDom dom(testing::ChatViewProbe, props(kGroup, true));
  // The text itself is the switch: the notice shows while mention_blocked holds a value, and OK
  // clears it.
  probed_state->composer.mention_blocked.set("Lee doesn't accept mentions.");
  dom.settle();
  ASSERT_TRUE(dom.find_by_text("Can't mention"));
  EXPECT_TRUE(dom.find_by_text("Lee doesn't accept mentions."));
  dom.click(*dom.find_by_attribute("data-app-test", "mention-notice"));
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("Can't mention")) << "a click on the card keeps it";
  dom.click(*dom.find_by_attribute("data-app-test", "mention-notice-ok"));
  dom.settle();
  EXPECT_FALSE(probed_state->composer.mention_blocked.peek());
  EXPECT_FALSE(dom.find_by_text("Can't mention"));
}

TEST_F(MemberActions, MuteBodiesAndTheAuditLine) {
  TestDom dom(testing::ChatViewProbe, props(kGroup, true));
  open(dom, {message(1, "hi", 900)}, -1);
  confirm_mute(dom, "Permanent");
  wait_for([] { return mute_bodies().size() == 1; });
  confirm_mute(dom, "1 month");
  wait_for([] { return mute_bodies().size() == 2; });
  // A month counts as 30 days: 30 x 86,400,000 ms = 2,592,000,000 ms. A permanent mute sends a
  // flag and no duration at all.
  EXPECT_EQ(mute_bodies(), json::parse(R"([{"permanent": true}, {"duration_ms": 2592000000}])"));
  // A recorded request does not mean that its answer has been handled, so the audit lines get a
  // wait of their own. Three items are the original message plus one line for each mute.
  wait_for([] { return probed_state->conversation.messages.peek().items.size() == 3; });
  const auto& items = probed_state->conversation.messages.peek().items;
  EXPECT_EQ(items[1].text(), "[chat-audit]You muted Lee permanently.");
  EXPECT_EQ(items[2].text(), "[chat-audit]You muted Lee for 1 month (auto-expires).");
  // Each audit line must take a fresh local id, because rows are told apart by it.
  EXPECT_NE(items[1].id(), items[2].id());
  EXPECT_EQ(chat_local::load_cached_chat_messages(kGroup)->size(), 3u) << "stored through the view";
  dom.settle();
  EXPECT_TRUE(toast_shown(dom, "Lee muted for 1 month \u2014 they can\u2019t send until it expires."));
}

TEST_F(MemberActions, WhileInspectingTheMuteSendsNothing) {
  TestDom dom(testing::ChatViewProbe, props(kGroup, true));
  open(dom, {message(1, "hi", 900)}, -1);
  tap(dom, 1, "mute");
  // Inspection begins with the dialog already open, so the refusal has to happen at the confirm;
  // hiding the menu entry would not be enough.
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  dom.settle();
  dom.click(*dom.find_by_attribute("data-app-test", "mute-confirm"));
  // The condition is never true, so this runs pending work for the full 50 ms. A request that
  // should not exist can be ruled out only by giving it time to appear.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  dom.settle();
  EXPECT_TRUE(toast_shown(dom, "Couldn\u2019t mute that member. Please try again."));
  EXPECT_TRUE(mute_bodies().empty());
  le_mode::LE_INSPECTING.set(std::nullopt);
}

TEST_F(MemberActions, AKickChangesRolesOnlyOnceTheServiceAccepts) {
  const std::string key = group_members::member_scope_key(kGroup, kMember);
  // Roles and powers live in two maps under the same scope key. Both are planted, so the test can
  // tell that a refused kick leaves both alone and an accepted one removes both.
  group_members::MEMBER_ROLES.with_mut([&](auto& roles) { roles[key] = {"Mod"}; });
  group_members::MEMBER_POWERS.with_mut([&](auto& powers) { powers[key] = {"Pin messages"}; });
  TestDom dom(testing::ChatViewProbe, props(kGroup, true));
  open(dom, {message(1, "hi", 900)}, -1);
  const auto kick = [&] {
    tap(dom, 1, "kick");
    EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "kick-confirm")), "Kick Lee");
    dom.click(*dom.find_by_attribute("data-app-test", "kick-confirm"));
    dom.settle();
    EXPECT_FALSE(dom.find_by_attribute("data-app-test", "kick-dialog"));
  };
  // The stand-in names the caller by its token.
  const std::string caller = kToken;
  stand_in().put_state("groups/g1", {{"group_id", kGroup}, {"name", "G"}, {"tavikaccountid", caller}});
  stand_in().put_state("my-groups/" + caller, {{"groups", {kGroup}}});
  stand_in().put_state("groups/g1/members",
                       {{"members", {{{"tavikaccountid", caller}}, {{"tavikaccountid", kMember}}}}});
  // Fails one request for this member with a 500, so the first kick is refused.
  stand_in().add_fault({{"path", "/v1/groups/g1/members/tavikaccountid8"}, {"status", 500}, {"count", 1}});
  kick();
  wait_for([] { return !stand_in().requests("chat_api", "/v1/groups/g1/members/tavikaccountid8").empty(); });
  // The expected result is that nothing changes, which leaves no event to wait for. The pause lets
  // the refusal be handled before the roles, powers and messages are checked.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(group_members::MEMBER_ROLES.peek().contains(key));
  EXPECT_TRUE(group_members::MEMBER_POWERS.peek().contains(key));
  EXPECT_EQ(probed_state->conversation.messages.peek().items.size(), 1u) << "no audit line";

  stand_in().reset();
  kick();
  wait_for([] { return probed_state->conversation.messages.peek().items.size() == 2; });
  // An accepted kick also leads to a request for the group's config. The two maps are read after
  // both that request and the audit line have shown up.
  wait_for([] { return !stand_in().requests("chat_api", "/v1/groups/g1/config").empty(); });
  EXPECT_FALSE(group_members::MEMBER_ROLES.peek().contains(key));
  EXPECT_FALSE(group_members::MEMBER_POWERS.peek().contains(key));
  ASSERT_EQ(probed_state->conversation.messages.peek().items.size(), 2u);
  EXPECT_EQ(probed_state->conversation.messages.peek().items[1].text(),
            "[chat-audit]You kicked Lee from this group.");
}

}  // namespace member_dialogs_in_the_view

// The info panel inside the view: what leads out of it (the invite sheet, a
// mention in the composer, the group's own card in group-info mode) as the
// view wires it.
namespace info_panel_in_the_view {

using testing::ChatViewProbe;
using testing::probed_state;

constexpr const char* kGroup = "grp-panel";
// A channel within the group, so here the chat id and the group id differ and a mix-up of the two
// would show.
constexpr const char* kChannel = "chan-a";

ChatViewProps group_props(bool group_info_mode = false) {
  ChatViewProps p;
  p.chat_id = kChannel;
  p.title = "general";
  p.group_id = kGroup;
  p.is_group = true;
  p.open_group_info = group_info_mode;
  return p;
}

class InfoPanelInTheView : public testing::SignedInTest {
 protected:
  // The view is unmounted first, while the account is still in place for its cleanup. The kept
  // state and then the account go after it.
  void TearDown() override {
    dom_.reset();
    probed_state.reset();
    SignedInTest::TearDown();
  }

  // Mounting is a separate step, so a test can plant groups, members and friends before the first
  // render.
  void mount(ChatViewProps p) {
    dom_.emplace(ChatViewProbe, std::move(p));
    dom().settle();
  }
  // Raises the panel's flag directly instead of tapping the header. mount() must have run, because
  // the state comes from the mounted probe.
  void open(std::vector<wire::ChatMessage> messages = {}) {
    s().conversation.messages.set(ChatMessageList{chat_local::SharedMessages(std::move(messages))});
    s().group_info_open.set(true);
    dom().settle();
  }
  TestDom& dom() { return *dom_; }
  // The reference is const, yet the signals inside act as handles: a set() through it changes the
  // mounted view.
  const ChatViewState& s() { return *probed_state; }
  std::optional<veltra::ElementId> find(std::string_view test_id) {
    return testing::find_test_id(dom(), test_id);
  }
  void click_tab(std::string_view label) { testing::click_info_tab(dom(), label); }

  // Empty until mount(). dom() dereferences it unchecked, so it must not be used earlier.
  std::optional<TestDom> dom_;
};

TEST_F(InfoPanelInTheView, GroupInfoModeStartsOpenOnTheGroupCard) {
  mount(group_props(true));
  EXPECT_TRUE(s().group_info_open.peek()) << "the standalone screen starts open";
  EXPECT_TRUE(find("group-info-card"));
}

TEST_F(InfoPanelInTheView, ACardsNameMentionsTheSenderInTheComposer) {
  // The name comes from this member list: the expected "@Blake " appears nowhere else in the
  // test's data, and the chat's title is "general".
  group_members::GROUP_MEMBERS.set({{kGroup, {member("tavikaccountid21", "", "Blake")}}});
  mount(group_props());
  open({message(1, "beans"), message(2, "beans are up", true)});
  // Both messages contain "beans", so the search yields a card for the other member's message and
  // one for the user's own.
  dom().input(*find("info-search-input"), "beans");
  click_tab("Messages");
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(1));  // the own card
  EXPECT_EQ(s().composer.composer_text.peek(), "");
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(0));
  // The card is looked up again for the second click, so the click lands on the element as it is
  // drawn at that point.
  dom().click(dom().find_all_by_attribute("data-app-test", "search-card-name").at(0));
  EXPECT_EQ(s().composer.composer_text.peek(), "@Blake @Blake ") << "two clicks, two mentions";
  EXPECT_TRUE(s().composer.composer_has_text.peek());
  EXPECT_TRUE(s().composer_focus.peek());
}

class InviteSheet : public InfoPanelInTheView {
 protected:
  void SetUp() override {
    InfoPanelInTheView::SetUp();
    // The group's name and its slug sit in separate signals. The invite link ends in the slug,
    // "gardenclub", and not in the group id.
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name("Garden Club");
    groups_api::USER_GROUPS.set({row});
    groups_api::SERVER_GROUP_URL_SLUGS.set({{kGroup, "gardenclub"}});
  }
  // Takes a copy of the rows, changes it and sets it back, since it is the set() that tells
  // readers of the signal. It relies on SetUp having stored the one row.
  void link(bool on) {
    auto rows = groups_api::USER_GROUPS.peek();
    rows[0].set_group_link_enabled(on);
    groups_api::USER_GROUPS.set(rows);
  }
};

TEST_F(InviteSheet, LinkOffHasNoCopyAndAMemberIsGreyed) {
  // Three entries give two rows, because "not-an-id" does not parse. The second friend, 22, is
  // also planted as a group member below, so that row is the greyed one.
  friend_state::ACCEPTED_FRIENDS.set({"tavikaccountid21", "tavikaccountid22", "not-an-id"});
  group_members::GROUP_MEMBERS.set({{kGroup, {member("tavikaccountid22", "", "Casey")}}});
  link(false);
  mount(group_props());
  open();
  dom().click(*find("invite-people"));
  ASSERT_TRUE(dom().find_by_id("app-invite-modal-root"));
  EXPECT_FALSE(find("invite-copy-link"));
  EXPECT_TRUE(find("invite-link-off"));
  EXPECT_TRUE(dom().find_by_text(
      "Tap a friend below to invite them. Only invited members can join while the group link is off."));
  const auto rows = dom().find_all_by_attribute("data-app-test", "invite-friend");
  ASSERT_EQ(rows.size(), 2u) << "an id that does not parse is no friend row";
  EXPECT_EQ(dom().style(rows[0], "opacity"), "1");
  EXPECT_EQ(dom().style(rows[1], "opacity"), "0.45");
  EXPECT_NE(dom().text(rows[1]).find("In group"), std::string::npos);
  dom().click(rows[1]);
  EXPECT_TRUE(dom().find_by_id("app-invite-modal-root")) << "a member's row adds nothing and stays";
  dom().click(*find("invite-close"));
  EXPECT_FALSE(dom().find_by_id("app-invite-modal-root"));
}

TEST_F(InviteSheet, NoFriendsAndCopyLinkShowsCopiedForAMoment) {
  link(true);
  mount(group_props());
  open();
  dom().click(*find("invite-people"));
  EXPECT_EQ(dom().text(*find("invite-empty")),
            "No friends to invite yet. Share the group link below instead.");
  const std::string shown_link = dom().text(*find("invite-link"));
  EXPECT_TRUE(shown_link.ends_with("/g/gardenclub"));
  EXPECT_EQ(shown_link.find("://"), std::string::npos);
  dom().click(*find("invite-copy-link"));
  EXPECT_FALSE(dom().find_by_id("app-invite-modal-root"));
  EXPECT_EQ(dom().clipboard().text(), "https://" + shown_link);
  EXPECT_TRUE(dom().find_by_text("Copied!"));
  // Pins the length of the notice at 1400 ms of test time: it is still set after 1399 ms and gone
  // one millisecond later.
  dom().advance(1399);
  EXPECT_TRUE(s().copied.peek());
  dom().advance(1);
  EXPECT_FALSE(s().copied.peek());
  EXPECT_FALSE(dom().find_by_text("Copied!"));

  // Opens the sheet again through its own signal, this time with the link off. The empty text then
  // loses its second sentence, as there is no link below to point to.
  link(false);
  s().group_info.invite_group.set(std::string(kGroup));
  dom().settle();
  EXPECT_EQ(dom().text(*find("invite-empty")), "No friends to invite yet.");
}

}  // namespace info_panel_in_the_view

}  // namespace
}  // namespace tavik::chat_view

// The header's report of the other party, as the view fills it, against the
// stand-in: every refusal of a user report.
namespace tavik::chat_view {
namespace {
namespace report_entries {

using testing::probed_state;
using testing::wait_for;

// Hides the outer kDm within this namespace: these tests use a chat between accounts 7 and 8.
constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid8";

class ReportEntries : public testing::GroupOwnerTest {
 protected:
  void TearDown() override {
    dom_.reset();
    probed_state.reset();
    GroupOwnerTest::TearDown();
  }

  void mount(ChatViewProps p) {
    dom_.emplace(testing::ChatViewProbe, std::move(p));
    dom_->settle();
  }
  const ChatViewState& s() { return *probed_state; }
  bool toasted(std::string_view text) { return testing::toasted(*dom_, text); }
  ChatViewProps chat_props(std::string chat_id, bool group) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Eight";
    p.is_group = group;
    if (group) p.group_id = kGroup;
    return p;
  }

  std::optional<TestDom> dom_;
};

TEST_F(ReportEntries, UserReportNeedsAPeerAndAMessageFromThem) {
  const ChatViewProps p = chat_props(kDm, false);
  mount(p);
  // Built by hand so that the peer can be left empty for the case without one. The state is
  // copied, but its signals are the mounted view's, so what the handler sets can be read back
  // through s().
  HeaderContext c;
  c.chat_id = kDm;
  c.state = s();
  s().chat_options_open.set(true);

  // The gift refusal comes before the check for a peer: none is set yet, and the user still gets
  // the gift text and not silence. The options sheet closes on this path too.
  on_report_user_tap(c, true);
  EXPECT_TRUE(toasted(kGiftNotReportableText));
  EXPECT_FALSE(s().chat_options_open.peek());

  on_report_user_tap(c, false);
  EXPECT_FALSE(ui_flags::REPORT_RESULT.peek()) << "no peer (a group): silent";

  // There is a peer now but no message from them, and a report needs one. This refusal arrives
  // through REPORT_RESULT.
  c.peer = kPeer;
  on_report_user_tap(c, false);
  EXPECT_EQ(report_refusal(), kReportNoPeerMessageText);

  // The result is a global that still holds the refusal above, and the next check must speak for
  // the next tap alone.
  ui_flags::REPORT_RESULT.set(std::nullopt);
  wire::ChatMessage incoming = report_message("you again", 0);
  incoming.set_time("09:00");
  // The test writes only the stored copy and leaves the mounted view's list alone. That is enough
  // for the report to find the peer's message and be sent.
  chat_local::save_chat_messages_local(kDm, chat_local::SharedMessages({incoming}));
  on_report_user_tap(c, false);
  EXPECT_FALSE(report_refusal());
  wait_for([] { return reports() == 1; });
}

}  // namespace report_entries
}  // namespace
}  // namespace tavik::chat_view

namespace tavik::chat_view {
namespace {

using testing::probed_state;

// A popup of the composer's exists only while the user may post: the frame
// lays it out with its backdrop under the posting gate.
class ChatViewComposerBars : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid1");
  }
  void TearDown() override {
    probed_state.reset();
    app_client_store::testing::start_fresh_account();
  }
  static ChatViewProps props(std::string chat_id = "app-dm:tavikaccountid1-tavikaccountid7",
                             bool group = false) {
    ChatViewProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Seven";
    p.is_group = group;
    if (group) p.group_id = p.chat_id;
    return p;
  }
};

TEST_F(ChatViewComposerBars, ARestrictionRemovesTheAttachPopupUntilPostingIsAllowedAgain) {
  // Membership is in place before the mount, so the popup can open at first and its later absence
  // is the restriction's doing.
  testing::make_postable_member("g1", "tavikaccountid1", false);
  TestDom dom(testing::ChatViewProbe, props("g1", true));
  probed_state->composer.attach_menu_open.set(true);
  dom.settle();
  ASSERT_TRUE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));

  // The list is emptied and marked as loaded, so the missing id counts as not being a member and
  // not as a list still awaited.
  groups_api::SERVER_GROUP_IDS.set({});
  groups_api::SERVER_GROUPS_LOADED.set(true);  // no longer a member: post kind 1
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "attach-menu"));

  // Only the gate changes between the two checks, and nothing writes attach_menu_open. A
  // restriction therefore hides the popup without closing it.
  groups_api::SERVER_GROUP_IDS.set({"g1"});
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop")) << "the flag is still set";
  dom.click(*dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_FALSE(probed_state->composer.attach_menu_open.peek());
}

}  // namespace
}  // namespace tavik::chat_view
