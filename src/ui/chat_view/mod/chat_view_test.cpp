#include "src/ui/chat_view/mod/chat_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/app/app_switches/app_switches.h"
#include "src/ui/app/chat_open/dm_peer_numbers.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/app/group_members/role_state.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/pin_gate/pin_gate.h"
#include "src/ui/app/self_notes_sync/self_note_send.h"
#include "src/ui/app/self_notes_sync/self_notes.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/chat_view/composer/attach_menu.h"
#include "src/ui/chat_view/composer/contact_picker.h"
#include "src/ui/chat_view/composer/location_share.h"
#include "src/ui/chat_view/composer/testing/settle_tasks.h"
#include "src/ui/chat_view/mod/chat_view_layout.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/chat_view/mod/send_task.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/link_embeds/maps_addresses.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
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

namespace tavik::chat_view {
namespace {

// The chat's send of a shared contact or place, which the frame fills in for
// the attachment menu and the contact picker: what each answer leaves.
using testing::probed_state;
using veltra::testing::FakeScript;
using Messages = std::vector<wire::ChatMessage>;

constexpr const char* kShareDm = "app-dm:tavikaccountid7-tavikaccountid8";
constexpr const char* kShareProvisional = "app-id-dm:tavikaccountid7-tavikaccountid8";

ChatViewProps share_props(std::string chat_id) {
  ChatViewProps p;
  p.chat_id = std::move(chat_id);
  p.title = "Eight";
  return p;
}

class AttachShareTest : public api::SendPathTest {
 protected:
  void TearDown() override {
    probed_state.reset();
    pin_gate::OCD_GATE_SIGNALS.attach_photo.set(false);
    pin_gate::OCD_GATE_SIGNALS.send_contact.set(false);
    pin_gate::OCD_PIN_HASH.set(std::nullopt);
    pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
    api::SendPathTest::TearDown();
  }

  static const ChatViewState& state() { return *probed_state; }
  static const Messages& shown() { return state().messages.peek().items; }
  // The note sender as the shell fills it (the self-note path), noting what
  // it was handed.
  static veltra::Callback<SelfNote> note_sender(std::vector<SelfNote>& handed) {
    return [&handed](SelfNote note) {
      handed.push_back(note);
      self_notes::post_self_note(note.text, std::nullopt, note.chat_id, note.nonce);
    };
  }
  // The record's note reached the notes channel under its nonce.
  void expect_note_sent(const wire::ChatMessage& m) const {
    EXPECT_EQ(self_notes::self_note_text_for(m.client_nonce()), m.text()) << "kept as a note";
    ASSERT_TRUE(veltra::testing::run_until([this] { return !accepted().empty(); }, std::chrono::seconds(20)));
    const nlohmann::json sent = accepted().back();
    EXPECT_EQ(sent.at("channel_id"), chat_local::self_notes_chat_id().value());
    EXPECT_EQ(sent.at("body"), m.text());
    EXPECT_EQ(sent.at("client_nonce"), m.client_nonce());
    EXPECT_EQ(sent.at("kind"), "self-note");
  }
  static void note_baseline() { baseline_tasks = veltra::testing::live_task_count(); }
  static inline std::size_t baseline_tasks = 0;
  static void settle_tasks(TestDom& dom) {
    EXPECT_TRUE(testing::settle_tasks_to(dom, baseline_tasks)) << "a task is still running";
  }
  static bool toasted(TestDom& dom, std::string_view text) {
    for (const auto& script : dom.document().scripts()) {
      if (script->source().find(text) != std::string::npos) return true;
    }
    return false;
  }
  static void open_menu(TestDom& dom) {
    state().composer.attach_menu_open.set(true);
    dom.settle();
  }
  static void click_entry(TestDom& dom, const std::string& label) {
    dom.click(*dom.find_by_attribute("data-attach-entry", label));
    dom.settle();
  }
  static void add_friend(const std::string& account, const std::string& display, const std::string& user) {
    store::CachedContact contact;
    contact.set_tavikaccountid(account);
    contact.set_display_name(display);
    contact.set_username(user);
    api::store_cached_contact(contact);
    auto friends = friend_state::ACCEPTED_FRIENDS.peek();
    friends.insert(account);
    friend_state::ACCEPTED_FRIENDS.set(friends);
  }
};

TEST_F(AttachShareTest, AContactShareShowsAtOnceAndIsSentOnce) {
  add_friend("tavikaccountid23", "Bob Stone", "bob");
  TestDom dom(testing::ChatViewProbe, share_props(kShareDm));
  note_baseline();
  state().composer.contact_picker_open.set(true);
  dom.settle();
  // The row and the closed picker come with the click, before any answer.
  dom.click(*dom.find_by_attribute("data-contact-row", "Bob Stone"));
  EXPECT_FALSE(state().composer.contact_picker_open.peek());
  ASSERT_EQ(shown().size(), 1u);
  const std::string text = contact_share_text("Bob Stone", "@bob");
  EXPECT_EQ(shown()[0].text(), text);
  settle_tasks(dom);
  const nlohmann::json sent = accepted();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("body"), text);
  EXPECT_EQ(shown()[0].server_message_id(), sent[0].at("message_id").get<std::int64_t>());
  const auto stored = chat_local::load_cached_chat_messages(kShareDm).value_or(Messages{});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0].has_server_message_id());
}

TEST_F(AttachShareTest, AForbiddenShareIsToastedOrOpensTheRefusalNotice) {
  add_friend("tavikaccountid23", "Bob", "bob");
  TestDom dom(testing::ChatViewProbe, share_props(kShareDm));
  note_baseline();
  const auto forbid = [](const nlohmann::json& body) {
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", 403},
                          {"body", body},
                          {"count", 1}});
  };
  const auto share = [&] {
    state().composer.contact_picker_open.set(true);
    dom.settle();
    dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
    settle_tasks(dom);
  };
  forbid({{"error", "forbidden"}});
  share();
  EXPECT_TRUE(toasted(dom, "this wasn")) << "no refusal on record: the toast";
  EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  ASSERT_EQ(shown().size(), 1u) << "the row stays";
  EXPECT_FALSE(shown()[0].has_server_message_id());

  forbid({{"error", "moderated"}, {"is_banned", true}});
  share();
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE.peek());
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  EXPECT_EQ(shown().size(), 2u);
}

// A share the service refuses for good does not look delivered: the row
// says why, as a typed message's does, and nothing resends it.
TEST_F(AttachShareTest, AShareRefusedForGoodSaysNotSent) {
  add_friend("tavikaccountid23", "Bob", "bob");
  TestDom dom(testing::ChatViewProbe, share_props(kShareDm));
  note_baseline();
  struct Case {
    int status;
    std::string reason;
  } cases[] = {{400, "The server refused this message (HTTP 400)."},
               {404, "The server refused this message (HTTP 404)."},
               {409, "The server refused this message (HTTP 409)."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", c.status},
                          {"body", nlohmann::json::object()},
                          {"count", 1}});
    state().composer.contact_picker_open.set(true);
    dom.settle();
    dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
    settle_tasks(dom);
    dom.settle();
    const wire::ChatMessage& m = shown().back();
    EXPECT_FALSE(m.is_delivered());
    EXPECT_FALSE(m.has_server_message_id());
    EXPECT_EQ(m.send_failure(), c.reason);
    EXPECT_FALSE(api::outbox_has(m.client_nonce())) << "nothing will resend it";
    const auto stored = chat_local::load_cached_chat_messages(kShareDm).value_or(Messages{});
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back().send_failure(), c.reason);
    EXPECT_TRUE(toasted(dom, nlohmann::json(c.reason).dump()));
  }
  EXPECT_TRUE(dom.find_by_attribute("data-send-failed", "1"));
}

// A place chosen after the chat was left goes out all the same: its row
// joins the chat's stored list, which the answer settles.
TEST_F(AttachShareTest, APlaceChosenAfterLeavingTheChatIsSent) {
  AttachMenuProps menu;
  {
    TestDom dom(testing::ChatViewProbe, share_props(kShareDm));
    menu = {.composer = state().composer,
            .conversation = conversation_of(state()),
            .chat_id = kShareDm,
            .self_notes = false,
            .hidden = false,
            .on_shared_send = shared_sender(state(), false, {})};
  }
  probed_state.reset();
  note_baseline();
  LocationDialog dialog;
  dialog.accurate = Coordinates{1.5, 2};
  run_location_choice(menu, dialog, LocationChoice::AccuratePlace);
  ASSERT_TRUE(veltra::testing::run_until([this] { return !accepted().empty(); }, std::chrono::seconds(20)));
  // The service's answer reaches the stored list after the service has it.
  veltra::testing::run_until(
      [] {
        const auto kept = chat_local::load_cached_chat_messages(kShareDm);
        return kept && !kept->empty() && kept->front().has_server_message_id();
      },
      std::chrono::seconds(20));
  const std::string link = link_embeds::maps_place_page(config::app_config().maps, 1.5, 2);
  EXPECT_EQ(accepted().back().at("body"), link);
  const auto stored = chat_local::load_cached_chat_messages(kShareDm).value_or(Messages{});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].text(), link);
  EXPECT_TRUE(stored[0].has_server_message_id()) << "settled in the stored list";
}

TEST_F(AttachShareTest, AShareFromAProvisionalDirectMessageMovesToItsRoom) {
  add_friend("tavikaccountid23", "Bob", "bob");
  api::SendPathServices services;
  services.is_resolvable_provisional_dm_id = [](std::string_view) { return true; };
  services.resolve_dm_channel = [](std::string) -> veltra::Task<std::expected<std::string, std::string>> {
    co_return std::string(kShareDm);
  };
  api::install_send_path_services(std::move(services));
  chat_local::forget_chat_local(kShareDm);
  TestDom dom(testing::ChatViewProbe, share_props(kShareProvisional));
  note_baseline();
  state().composer.contact_picker_open.set(true);
  dom.settle();
  dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
  settle_tasks(dom);
  EXPECT_EQ(state().chat_key.peek(), kShareDm);
  const auto stored = chat_local::load_cached_chat_messages(kShareDm).value_or(Messages{});
  ASSERT_EQ(stored.size(), 1u) << "merged once, not appended again";
  EXPECT_TRUE(stored[0].has_server_message_id());
  EXPECT_FALSE(chat_local::load_cached_chat_messages(kShareProvisional));
  EXPECT_EQ(accepted().size(), 1u);
}

TEST_F(AttachShareTest, InTheOwnNotesAShareGoesToTheNotesChannelThroughTheNoteSender) {
  add_friend("tavikaccountid23", "Bob", "bob");
  std::vector<SelfNote> handed;
  ChatViewProps p = share_props("self");
  p.callbacks.on_send_self_note = note_sender(handed);
  TestDom dom(testing::ChatViewProbe, p);
  note_baseline();
  state().composer.contact_picker_open.set(true);
  dom.settle();
  dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
  ASSERT_FALSE(shown().empty());
  const wire::ChatMessage& m = shown().back();
  EXPECT_EQ(m.text(), contact_share_text("Bob", "@bob"));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], (SelfNote{m.text(), std::nullopt, "self", m.client_nonce()}));
  expect_note_sent(m);
  settle_tasks(dom);
  EXPECT_EQ(accepted().size(), 1u) << "sent by the note sender only";
}

TEST_F(AttachShareTest, ALocationChoiceSendsItsMapsLinkOrSaysWhyNot) {
  TestDom dom(testing::ChatViewProbe, share_props(kShareDm));
  note_baseline();
  // The page's search: the device refuses, the network answers.
  dom.document().on_evaluate([](FakeScript& script) {
    if (script.source().starts_with("const hosts = ")) {
      script.page_send(nlohmann::json{{"status", "denied"}, {"approxLat", 1.5}, {"approxLng", 2}});
    }
  });
  open_menu(dom);
  click_entry(dom, "Location");
  settle_tasks(dom);
  const auto request = pin_gate::PENDING_ACTION_CONFIRM.peek();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->title, "Location unavailable");
  ASSERT_EQ(request->options.size(), 3u);
  pin_gate::PENDING_ACTION_CONFIRM.set(std::nullopt);
  request->options[1].action.run_once();  // approximate street view
  dom.settle();
  settle_tasks(dom);
  const std::string link = link_embeds::maps_streetview_page(config::app_config().maps, 1.5, 2);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text(), link);
  const nlohmann::json sent = accepted();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("body"), link);

  // Without an approximate pair an approximate choice only says so.
  LocationDialog none;
  run_location_choice({.composer = state().composer,
                       .conversation = conversation_of(state()),
                       .chat_id = kShareDm,
                       .self_notes = false,
                       .hidden = false,
                       .on_shared_send = shared_sender(state(), false, {})},
                      none, LocationChoice::ApproximatePlace);
  dom.settle();
  EXPECT_TRUE(toasted(dom, "Approximate location unavailable"));
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(AttachShareTest, InTheOwnNotesALocationGoesToTheNotesChannelThroughTheNoteSender) {
  std::vector<SelfNote> handed;
  TestDom dom(testing::ChatViewProbe, share_props("self"));
  note_baseline();
  LocationDialog dialog;
  dialog.accurate = Coordinates{1.5, 2};
  run_location_choice({.composer = state().composer,
                       .conversation = conversation_of(state()),
                       .chat_id = "self",
                       .self_notes = true,
                       .hidden = false,
                       .on_shared_send = shared_sender(state(), true, note_sender(handed))},
                      dialog, LocationChoice::AccuratePlace);
  ASSERT_FALSE(shown().empty());
  const wire::ChatMessage& m = shown().back();
  EXPECT_EQ(m.text(), link_embeds::maps_place_page(config::app_config().maps, 1.5, 2));
  EXPECT_NE(m.text().find("1.500000,2.000000"), std::string::npos);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].nonce, m.client_nonce());
  expect_note_sent(m);
  settle_tasks(dom);
  EXPECT_EQ(accepted().size(), 1u);
}

// A popup of the composer's exists only while the user may post: the frame
// lays it out with its backdrop under the posting gate.
class ComposerBars : public ::testing::Test {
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

TEST_F(ComposerBars, ARestrictionRemovesTheAttachPopupUntilPostingIsAllowedAgain) {
  groups_api::SERVER_GROUP_IDS.set({"g1"});
  group_members::set_member_roles_local("g1", "tavikaccountid1", {"Agreed"});
  (*channel_service::MEMBER_ROLES_STALE)["g1"] = false;
  TestDom dom(testing::ChatViewProbe, props("g1", true));
  probed_state->composer.attach_menu_open.set(true);
  dom.settle();
  ASSERT_TRUE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));

  groups_api::SERVER_GROUP_IDS.set({});
  groups_api::SERVER_GROUPS_LOADED.set(true);  // no longer a member: post kind 1
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "attach-menu"));

  groups_api::SERVER_GROUP_IDS.set({"g1"});
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "attach-menu-backdrop")) << "the flag is still set";
  dom.click(*dom.find_by_attribute("data-app-test", "attach-menu-backdrop"));
  EXPECT_FALSE(probed_state->composer.attach_menu_open.peek());
}

}  // namespace
}  // namespace tavik::chat_view
