/*
 * Draws message rows on a test DOM and checks what they show and what presses on them write. A
 * message from incoming or outgoing is wrapped by in_chat, in_home or in_group into HostProps, and
 * Host turns those into the row's props with a new set of handles. The row's other input is shared
 * state (censorship map, block sets, outbox, read marks, profile cache, reactions), so a test sets
 * that state before it mounts, or calls settle() after a change to a row already drawn. Results
 * come back as elements found by their data- attributes, as signals in host_handles, and as the
 * requests listed in asked.
 */
#include "src/ui/chat_view/message_row/message_row.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/chat_view/message_row/row_look.h"
#include "src/ui/chat_view/message_row/row_taps.h"
#include "src/ui/chat_view/message_row/testing/row_handles_fixture.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {
namespace {

using veltra::testing::TestDom;

using testing::kDm;
using testing::kOwn;
using testing::kPeer;
// This text alone makes a row censored, with no flag and no map entry. Blanks around it do not
// matter to the match.
constexpr const char* kSentence = "This message has violated policy and has been censored";

// The defaults describe an ungrouped direct chat where the user may not post. Tests of the long
// press, the chip taps and the add button have to turn can_post on.
struct HostProps {
  wire::ChatMessage message;
  std::string chat_id = kDm;
  std::string chat_title = "Casey Moor";
  std::string group_id;
  std::string day_label;
  bool show_day_divider = false;
  bool show_unread_divider = false;
  bool is_group = false;
  bool is_home_feed = false;
  bool can_post = false;
  // Props that differ just in dividers, group flags or can_post compare equal here. The tests
  // mount a new TestDom for each such variant instead of changing the props of a mounted one.
  bool operator==(const HostProps& o) const {
    return same_message(message, o.message) && chat_id == o.chat_id;
  }
};

// Sets the message and the chat id and leaves the rest at the defaults, so the title stays the
// same even when the chat is "self" or a group.
HostProps in_chat(wire::ChatMessage m, std::string chat_id = kDm) {
  HostProps h;
  h.message = std::move(m);
  h.chat_id = std::move(chat_id);
  return h;
}

// The flag has to be set along with the id "home": Host works out is_self_chat from the chat id
// but copies is_home_feed as it is.
HostProps in_home(wire::ChatMessage m) {
  HostProps h = in_chat(std::move(m), "home");
  h.is_home_feed = true;
  return h;
}

// The chat id and the group id are both "g1". The sender card opened from such a row is expected
// to carry that id as its chat.
HostProps in_group(wire::ChatMessage m) {
  HostProps h = in_chat(std::move(m), "g1");
  h.group_id = "g1";
  h.is_group = true;
  return h;
}

// The handles of the last Host render, for tests that press the row.
std::optional<RowHandles> host_handles;
// What the row asked of the chat view, in order.
std::vector<std::string> asked;

// Each render overwrites host_handles, so with several TestDoms alive it belongs to the Host that
// rendered last. The hooks run unconditionally and in a fixed order, as hook state requires. The
// row sits in a div with the id "host", which lets a test count and order the siblings the row
// produces.
veltra::Element Host(const HostProps& h) {
  const RowHandles handles = testing::use_test_row_handles();
  host_handles = handles;
  MessageRowProps p;
  p.message = h.message;
  p.day_label = h.day_label;
  p.chat_id = h.chat_id;
  p.chat_title = h.chat_title;
  p.group_id = h.group_id;
  // The list is empty, so what a test sees comes from the message itself and the shared state, not
  // from neighbouring messages.
  p.messages = veltra::use_signal([] { return ChatMessageList{}; });
  p.handles = handles;
  p.show_day_divider = h.show_day_divider;
  p.show_unread_divider = h.show_unread_divider;
  p.is_group = h.is_group;
  p.is_home_feed = h.is_home_feed;
  p.can_post = h.can_post;
  p.is_self_chat = h.chat_id == "self";
  // Each request becomes one string with its arguments, so comparing the whole vector checks which
  // callbacks ran, with what, how often and in which order: a chip tap on message 5 adds "toggle 5
  // " and the emoji.
  p.actions.toggle_reaction = [](std::uint32_t id, std::string emoji) {
    asked.push_back("toggle " + std::to_string(id) + " " + emoji);
  };
  p.actions.add_reaction = [](std::uint32_t id) { asked.push_back("add " + std::to_string(id)); };
  // retry_send and remove_unsent stay unset, so a refused or waiting row drawn here offers neither
  // control.
  p.actions.mention = [](std::string account) { asked.push_back("mention " + account); };
  return veltra::html::div({veltra::html::id("host")}, veltra::component(MessageRow, std::move(p)));
}

// No server id is set, so a row made from this is known by its local id until a test adds one.
// is_outgoing stays false.
wire::ChatMessage incoming(std::uint32_t id, std::string text) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_time("09:41");
  m.set_sender_id(kPeer);
  return m;
}

// The sender id is left unset: whatever a row says about the own account has to come from the
// signed-in account.
wire::ChatMessage outgoing(std::uint32_t id, std::string text) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_time("09:41");
  m.set_is_outgoing(true);
  return m;
}

class MessageRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset acts as a sign-out, so the sign-in has to come after it.
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
  }
  void TearDown() override {
    // These signals were made by a Host whose TestDom has already been destroyed, so they must not
    // be carried into the next test.
    host_handles.reset();
    asked.clear();
    // Revealed messages outlive this reset. A new test that expects a hidden row needs a chat and
    // message id that no other test has revealed.
    app_client_store::testing::start_fresh_account();
  }

  // Joins the texts of all matches with "|", in the order they are found. Two matching elements
  // would give "a|b", so comparing with a single text also checks that there is just one. No match
  // gives an empty string, the same as one match without text.
  static std::string texts_of(TestDom& dom, std::string_view attribute) {
    std::string out;
    for (auto id : dom.find_all_by_attribute(attribute, "1")) out += (out.empty() ? "" : "|") + dom.text(id);
    return out;
  }
};

// What a censored or no longer censored message draws, with and without
// the censorship map's entry and its replacement text.
TEST_F(MessageRowTest, CensoredRowsFollowTheMapEntryElseTheFlagOrSentence) {
  using history_sync::MessageCensorRecord;
  struct Case {
    const char* name;
    wire::ChatMessage message;
    std::optional<MessageCensorRecord> entry;  // under (kDm, 55)
    bool censored_row;
    std::string shown;  // the row's text
  };
  // The blanks are ignored when the text is matched but are still drawn. With no server id, the
  // row's number is the local id, here "Message #3".
  wire::ChatMessage sentence = incoming(3, std::string("  ") + kSentence + " \n");
  // Server id 55 is half of the map key, and it also replaces local id 4 in the drawn number.
  wire::ChatMessage with_id = incoming(4, "rude words");
  with_id.set_server_message_id(55);
  // The flag is set so that a map entry saying "not censored" has something to overrule. With no
  // entry, the same message is drawn as censored.
  wire::ChatMessage flagged = with_id;
  flagged.set_censored(true);
  const Case cases[] = {
      {"the sentence with blanks, no ids", sentence, std::nullopt, true,
       "  " + std::string(kSentence) + " \nMessage #3"},
      {"still censored, with a replacement", with_id, MessageCensorRecord{true, "rude", "[removed]", "", {}},
       true, "[removed]Message #55"},
      {"still censored, no replacement", with_id, MessageCensorRecord{true, "rude", "", "", {}}, true,
       "rude wordsMessage #55"},
      {"no longer censored, with a replacement", flagged,
       MessageCensorRecord{false, "", "kind words", "", {}}, false, "kind words"},
      {"no longer censored, no replacement", flagged, MessageCensorRecord{false, "", "", "", {}}, false,
       "rude words"},
      {"flagged, no entry", flagged, std::nullopt, true, "rude wordsMessage #55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<history_sync::MessageCensorKey, MessageCensorRecord> map;
    if (c.entry) map[{kDm, 55}] = *c.entry;
    // Set even when the map is empty, because this is what removes the entry left by the previous
    // case.
    history_sync::MESSAGE_CENSOR_RECORDS.set(map);
    TestDom dom(Host, in_chat(c.message));
    const auto censored = dom.find_by_attribute("data-censored", "1");
    EXPECT_EQ(censored.has_value(), c.censored_row);
    // A collapsed row keeps its text and its number together under data-censored, while a full row
    // has its text under data-body. The expected string is therefore read from whichever of the
    // two was drawn.
    EXPECT_EQ(censored ? dom.text(*censored) : texts_of(dom, "data-body"), c.shown);
  }
}

TEST_F(MessageRowTest, ACensoredRowTapRaisesTheNoticeWithTheEffectiveChatAndNumber) {
  wire::ChatMessage m = incoming(4, "x");
  m.set_server_message_id(55);
  // The blanks around the id must be trimmed before the lookup: the map entry below is stored
  // under the id without them.
  m.set_source_chat_id(" app-dm:tavikaccountid3-tavikaccountid9 ");
  // The entry is all that censors this row: the message has no flag and its text is a plain "x".
  // The last two values of the record are the appeal's state and its number, and the tap must hand
  // both on.
  history_sync::MESSAGE_CENSOR_RECORDS.set(
      {{{"app-dm:tavikaccountid3-tavikaccountid9", 55}, {true, "x", "", "rejected", 1234}}});
  TestDom dom(Host, in_home(m));
  dom.click(*dom.find_by_attribute("data-censored", "1"));
  EXPECT_EQ(ui_flags::CENSOR_NOTICE.peek(),
            (ui_flags::CensorNotice{ui_flags::AppealStatus::rejected(1234),
                                    "app-dm:tavikaccountid3-tavikaccountid9", 55}));

  // A Home line without a source chat belongs to the own notes.
  wire::ChatMessage note = outgoing(8, kSentence);
  TestDom notes(Host, in_chat(note, "self"));
  notes.click(*notes.find_by_attribute("data-censored", "1"));
  // No entry covers this note, so the notice says not appealed. Chat "self" is turned into the own
  // account's direct chat with itself, id 7 on both sides, and the missing server id makes the
  // local id 8 the notice's number.
  EXPECT_EQ(ui_flags::CENSOR_NOTICE.peek(),
            (ui_flags::CensorNotice{ui_flags::AppealStatus::not_appealed(),
                                    "app-dm:tavikaccountid7-tavikaccountid7", 8}));
}

TEST_F(MessageRowTest, BlockedIncomingRowsHideUntilRevealedPerChatIdAndStayRevealed) {
  friend_state::BLOCKED_USERS.set({kPeer});
  wire::ChatMessage in = incoming(5, "hello");
  in.set_server_message_id(77);
  wire::ChatMessage out = outgoing(6, "mine");
  out.set_sender_id(kPeer);  // an outgoing row is never hidden, whoever it names
  {
    TestDom dom(Host, in_chat(out));
    EXPECT_FALSE(dom.find_by_attribute("data-block-hidden", "1"));
  }
  {
    TestDom home(Host, in_home(in));
    const auto hidden = home.find_by_attribute("data-block-hidden", "1");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(home.text(*hidden), "Blocked message \u2014 tap to reveal");
    home.click(*hidden);
    // The click changes the revealed set. The row is drawn again in settle(), so the DOM must not
    // be read before it.
    home.settle();
    EXPECT_FALSE(home.find_by_attribute("data-block-hidden", "1"));
    EXPECT_EQ(texts_of(home, "data-body"), "hello");
  }
  // Revealed in the Home feed is not revealed in the chat itself.
  TestDom chat(Host, in_chat(in));
  ASSERT_TRUE(chat.find_by_attribute("data-block-hidden", "1"));
  chat.click(*chat.find_by_attribute("data-block-hidden", "1"));
  chat.settle();
  EXPECT_FALSE(chat.find_by_attribute("data-block-hidden", "1"));

  // Sign-out resets every account's state but not what was revealed.
  app_client_store::testing::start_fresh_account();
  local_store::testing::sign_in_as(kOwn);
  // The reset emptied the block set. Without blocking the peer again the row would be visible
  // anyway, and the check below would say nothing about the reveal.
  friend_state::BLOCKED_USERS.set({kPeer});
  TestDom reopened(Host, in_chat(in));
  EXPECT_FALSE(reopened.find_by_attribute("data-block-hidden", "1"));
  // A peer who blocked the user is hidden too.
  friend_state::INCOMING_BLOCKS.set({"tavikaccountid11"});
  // A different sender and message, so the reveals made above cannot be what decides this row.
  wire::ChatMessage other = incoming(12, "hi");
  other.set_sender_id("tavikaccountid11");
  TestDom blocking(Host, in_chat(other));
  EXPECT_TRUE(blocking.find_by_attribute("data-block-hidden", "1"));
}

TEST_F(MessageRowTest, NameAndHandleByChatKind) {
  store::CachedContact casey;
  casey.set_tavikaccountid(kPeer);
  casey.set_display_name("Casey Moor");
  // A group row names a stored profile by this user name, both bare and with "@", and not by the
  // display name set above.
  casey.set_username("casey");
  api::store_cached_contact(casey);
  // No profile is stored for this account, so a group row falls back to the dash until the message
  // brings a sender name of its own.
  wire::ChatMessage stranger = incoming(2, "hey");
  stranger.set_sender_id("tavikaccountid77");
  wire::ChatMessage named = stranger;
  named.set_sender_name("Dana");
  wire::ChatMessage home_line = incoming(3, "Robin: see you");
  home_line.set_sender_name("Robin direct messaged you");
  struct Case {
    const char* name;
    HostProps props;
    std::string sender;
    std::string handle;
  };
  const Case cases[] = {
      {"incoming direct: the peer name and the chat's handle", in_chat(incoming(1, "hi")), "Casey Moor",
       "@casey"},
      {"outgoing direct: the own profile, no handle", in_chat(outgoing(1, "hi")), "You", ""},
      {"a group member nobody names", in_group(stranger), "\u2014", ""},
      {"a group member with a stored profile: the handle from its user name", in_group(incoming(1, "hi")),
       "casey", "@casey"},
      {"a group member with a sender name", in_group(named), "Dana", ""},
      {"a Home line names its writer by its header", in_home(home_line), "Robin direct messaged you", ""},
      {"an audit line of a chat", in_chat(incoming(1, "[chat-audit] started by phone")), "System message",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDom dom(Host, c.props);
    EXPECT_EQ(texts_of(dom, "data-sender-name"), c.sender);
    EXPECT_EQ(texts_of(dom, "data-handle"), c.handle);
  }
  // A Home line's header comes from its sender name field. The text must stay whole, although its
  // part before the colon looks like a name too.
  TestDom home(Host, in_home(home_line));
  EXPECT_EQ(texts_of(home, "data-body"), "Robin: see you") << "a colon in a line's body splits off no name";
}

// A profile that arrives after a group row was drawn names its sender, a
// member the group's roster does not name.
TEST_F(MessageRowTest, ALateProfileNamesTheSenderOfADrawnRow) {
  wire::ChatMessage from_member = incoming(2, "hey");
  from_member.set_sender_id("tavikaccountid77");
  TestDom dom(Host, in_group(from_member));
  EXPECT_EQ(texts_of(dom, "data-sender-name"), "\u2014");
  store::CachedContact dana;
  dana.set_tavikaccountid("tavikaccountid77");
  dana.set_display_name("Dana Reyes");
  dana.set_username("dana");
  api::store_cached_contact(dana);
  // Raising the counter is what tells rows already drawn that the cache has changed. The profile
  // has to be in the cache by the time settle() draws the row again.
  api::PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
  dom.settle();
  EXPECT_EQ(texts_of(dom, "data-sender-name"), "dana");
  EXPECT_EQ(texts_of(dom, "data-handle"), "@dana");
}

TEST_F(MessageRowTest, StatusLabels) {
  // A message counts as waiting when its client nonce matches an outbox entry. This entry has no
  // error, so its row gets the general connection text.
  api::outbox_add([] {
    store::OutboxEntry e;
    e.set_nonce("n-plain");
    e.set_channel_id(kDm);
    return e;
  }());
  // Longer than a label may be: the label keeps the first 47 characters and adds an ellipsis, 48
  // in all, while the tooltip has all 60.
  const std::string error60(60, 'e');
  api::outbox_add([&] {
    store::OutboxEntry e;
    e.set_nonce("n-error");
    e.set_channel_id(kDm);
    e.set_last_error(error60);
    return e;
  }());
  // The mark includes its own id: message 120 is read, while 121 is above it and shows just its
  // delivery state.
  api::PEER_READ_HIGHWATERS.set({{kDm, 120}});

  // Takes the message by value and returns the changed copy, so a base such as at120 can be used
  // again unchanged.
  const auto with = [](wire::ChatMessage m, auto fn) {
    fn(m);
    return m;
  };
  const wire::ChatMessage pending = with(outgoing(1, "a"), [](auto& m) { m.set_client_nonce("n-plain"); });
  const wire::ChatMessage failing = with(outgoing(1, "a"), [](auto& m) { m.set_client_nonce("n-error"); });
  const wire::ChatMessage at120 = with(outgoing(1, "a"), [](auto& m) {
    m.set_server_message_id(120);
    m.set_is_delivered(true);
  });
  // Keeps the delivered flag of at120, so the id is the one difference between "read" and
  // "delivered".
  const wire::ChatMessage at121 = with(at120, [](auto& m) { m.set_server_message_id(121); });
  // Id 130 is above the read mark and the delivered flag is unset, which leaves "sent".
  const wire::ChatMessage undelivered = with(outgoing(1, "a"), [](auto& m) { m.set_server_message_id(130); });
  // A refusal is recorded on the message itself. It needs no nonce and no outbox entry.
  const wire::ChatMessage refused = with(outgoing(1, "a"), [&](auto& m) { m.set_send_failure(error60); });
  struct Case {
    const char* name;
    HostProps props;
    std::string label;
    std::string tooltip;
  };
  const Case cases[] = {
      {"waiting", in_chat(pending), "\U0001F550 waiting for connection",
       "Waiting for internet connection. This message is saved on your device and will send automatically "
       "once "
       "you're back online."},
      {"waiting with a 60-character error", in_chat(failing),
       "\U0001F550 waiting \u2014 " + std::string(47, 'e') + "\u2026",
       error60 + ". Saved on your device and will send automatically once this resolves."},
      {"refused", in_chat(refused), "not sent \u2014 " + std::string(47, 'e') + "\u2026", error60},
      {"read at mark 120", in_chat(at120), "read", ""},
      {"delivered above the mark", in_chat(at121), "delivered", ""},
      {"sent", in_chat(undelivered), "sent", ""},
      {"the own notes", in_chat(incoming(1, "note"), "self"), "self", ""},
      {"the Home feed shows none", in_home(at120), "", ""},
      {"a group shows none", in_group(at120), "", ""},
      {"incoming direct shows none", in_chat(incoming(1, "hi")), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDom dom(Host, c.props);
    std::string label;
    std::string tooltip;
    // Waiting, refused and delivery labels have separate attributes, and the case does not say
    // which one to expect. When none is present both strings stay empty, which is what the Home,
    // group and incoming cases expect. A missing title also counts as an empty tooltip.
    for (const char* attribute : {"data-pending", "data-send-failed", "data-status"}) {
      if (auto id = dom.find_by_attribute(attribute, "1")) {
        label = dom.text(*id);
        tooltip = dom.attribute(*id, "title").value_or("");
      }
    }
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(tooltip, c.tooltip);
  }
}

TEST_F(MessageRowTest, DividersGoUnreadFirstAndACollapsedRowDropsThem) {
  HostProps both = in_chat(incoming(1, "hi"));
  both.day_label = "Today";
  both.show_day_divider = true;
  both.show_unread_divider = true;
  TestDom dom(Host, both);
  std::vector<std::string> order;
  // Dividers and row are siblings directly under the host div, so the order of the children is the
  // order on screen. A child without data-divider is listed as "row".
  for (const auto* child : dom.node(*dom.find_by_id("host")).children()) {
    const auto divider = dom.attribute(child->id(), "data-divider");
    order.push_back(divider ? *divider + ":" + dom.text(child->id()) : "row");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"unread:NEW MESSAGES", "day:Today", "row"}));

  both.message.set_censored(true);
  TestDom censored(Host, both);
  // Both divider flags are still set on these props. The single child is the collapsed row, so the
  // dividers were left out because of the censoring.
  EXPECT_EQ(censored.node(*censored.find_by_id("host")).children().size(), 1u);
}

// Every field of the record counts: a row whose message changed in any
// field is drawn again.
TEST(MessageRowEquality, EveryFieldOfTheMessageCounts) {
  // Walking the descriptor makes a field added to the record part of this test without an edit
  // here, so same_message has to be extended along with the record.
  const auto* descriptor = wire::ChatMessage::descriptor();
  const auto* reflection = wire::ChatMessage::GetReflection();
  for (int i = 0; i < descriptor->field_count(); ++i) {
    const auto* field = descriptor->field(i);
    SCOPED_TRACE(field->name());
    wire::ChatMessage a;
    wire::ChatMessage b;
    using T = google::protobuf::FieldDescriptor;
    // Asked first because cpp_type() gives just the element type and would not tell a repeated
    // field from a single one.
    if (field->is_repeated()) {
      // The cast relies on repeated fields of this record holding ChatMessageReaction. A repeated
      // field of another type needs its own branch.
      auto* r = static_cast<wire::ChatMessageReaction*>(reflection->AddMessage(&b, field));
      r->set_emoji("x");
    } else if (field->cpp_type() == T::CPPTYPE_STRING) {
      reflection->SetString(&b, field, "x");
    } else if (field->cpp_type() == T::CPPTYPE_BOOL) {
      reflection->SetBool(&b, field, true);
    } else if (field->cpp_type() == T::CPPTYPE_INT64) {
      reflection->SetInt64(&b, field, 1);
    } else if (field->cpp_type() == T::CPPTYPE_UINT32) {
      reflection->SetUInt32(&b, field, 1);
    } else {
      // FAIL leaves the test at once, so the fields after an unknown type are not compared until a
      // branch for it is added.
      FAIL() << "a field type the row's comparison does not know";
    }
    EXPECT_FALSE(same_message(a, b));
    // Guards against a comparison that passes the check above by calling everything different.
    EXPECT_TRUE(same_message(b, b));
  }
}

// The long press: 500 ms held opens the menu on the message; lifting,
// leaving or cancelling first opens nothing, and neither does a press on a
// deleted message or where the user may not post.
TEST_F(MessageRowTest, AHeldPressOpensTheMenuAndAnythingElseDoesNot) {
  // Looks the row up at every press instead of keeping its id, since the row may have been drawn
  // again in between.
  const auto press = [](TestDom& dom) {
    dom.fire(*dom.find_by_attribute("data-msg-id", "4"), "pointerdown", veltra::PointerData{});
  };
  const auto lift = [](TestDom& dom, const char* event) {
    dom.fire(*dom.find_by_attribute("data-msg-id", "4"), event, veltra::PointerData{});
  };
  HostProps h = in_chat(incoming(4, "hold me"));
  h.can_post = true;
  {
    TestDom dom(Host, h);
    press(dom);
    dom.advance(300);
    lift(dom, "pointerup");
    // 600 ms have now passed since the press. A wait that the lift had failed to end would have
    // opened the menu at 500.
    dom.advance(300);
    EXPECT_EQ(host_handles->menu_target.peek(), -1) << "released after 300 ms";

    press(dom);
    // The press left at 200 ms would reach its 500 ms at the first check below, 300 ms into the
    // next press, and the menu must still be closed there. The 200 ms after that complete the new
    // press's own 500.
    dom.advance(200);
    lift(dom, "pointerleave");
    press(dom);  // a new press: only its own wait counts
    dom.advance(300);
    lift(dom, "pointermove");  // moving keeps the press
    EXPECT_EQ(host_handles->menu_target.peek(), -1);
    dom.advance(200);
    EXPECT_EQ(host_handles->menu_target.peek(), 4);
    EXPECT_EQ(host_handles->selected_message.peek(), 4u);
    EXPECT_FALSE(host_handles->pending_press.peek());

    // The first click finds the menu open and just closes it. The second finds no menu and takes
    // the selection off.
    dom.click(*dom.find_by_attribute("data-msg-id", "4"));
    EXPECT_EQ(host_handles->menu_target.peek(), -1) << "a click closes the menu";
    EXPECT_EQ(host_handles->selected_message.peek(), 4u) << "and keeps the selection";
    dom.click(*dom.find_by_attribute("data-msg-id", "4"));
    EXPECT_EQ(host_handles->selected_message.peek(), kNoSelectedMessage);

    press(dom);
    dom.advance(100);
    lift(dom, "pointercancel");
    dom.advance(600);
    EXPECT_EQ(host_handles->menu_target.peek(), -1);
  }
  for (HostProps quiet :
       {in_chat(incoming(4, "This message has been deleted")), in_chat(incoming(4, "hi"))}) {
    // Gives each case one reason to refuse: the deleted message is in a chat where the user may
    // post, and the ordinary one is where they may not.
    quiet.can_post = quiet.message.text() != "hi";  // "hi": the user may not post
    TestDom dom(Host, quiet);
    press(dom);
    dom.advance(600);
    // The press is not even recorded, so nothing is left waiting that could open the menu later.
    EXPECT_FALSE(host_handles->pending_press.peek()) << quiet.message.text();
    EXPECT_EQ(host_handles->menu_target.peek(), -1) << quiet.message.text();
  }
}

// The one reaction is the peer's, not the user's own, so the chip counts 1.
wire::ChatMessage reacted(std::uint32_t id, std::string text, const char* emoji) {
  wire::ChatMessage m = incoming(id, std::move(text));
  auto* r = m.add_reactions();
  r->set_emoji(emoji);
  r->add_tavikaccountid(kPeer);
  return m;
}

TEST_F(MessageRowTest, ChipsShowTheirPictureAndTapOnlyWhereTheUserMayPost) {
  HostProps h = in_chat(reacted(5, "hi", "\u2764\uFE0F"));
  h.can_post = true;
  {
    TestDom dom(Host, h);
    const auto chip = dom.find_by_attribute("data-reaction-chip", "\u2764\uFE0F");
    ASSERT_TRUE(chip);
    // The picture's file name leaves out the variation selector U+FE0F, while the chip's attribute
    // and the toggle request keep the emoji exactly as it was stored.
    EXPECT_NE(dom.html().find("src=\"/assets/openmoji/2764.png\""), std::string::npos);
    EXPECT_EQ(dom.text(*chip), "1");
    // The menu is opened by hand as a probe: a click that reached the row would close it.
    host_handles->menu_target.set(5);
    dom.settle();
    dom.click(*chip);
    EXPECT_EQ(host_handles->menu_target.peek(), 5) << "a chip tap leaves the menu open";
    dom.click(*dom.find_by_attribute("data-add-reaction", "1"));
    EXPECT_EQ(host_handles->selected_message.peek(), 5u);
    EXPECT_EQ(asked, (std::vector<std::string>{"toggle 5 \u2764\uFE0F", "add 5"}));
  }
  asked.clear();
  h.can_post = false;
  {
    TestDom dom(Host, h);
    EXPECT_FALSE(dom.find_by_attribute("data-add-reaction", "1"));
    // The chip is still drawn where the user may not post. It just loses its pointer cursor, and
    // its tap asks for nothing.
    EXPECT_NE(dom.html().find("cursor: default;"), std::string::npos);
    dom.click(*dom.find_by_attribute("data-reaction-chip", "\u2764\uFE0F"));
    EXPECT_TRUE(asked.empty());
  }
  // Posting is allowed in both cases. The first hides a stored reaction because the message is
  // deleted, and the second shows that a message without reactions has no add button either.
  for (HostProps quiet :
       {in_chat(reacted(5, "This message has been deleted", "\u2764")), in_chat(incoming(5, "hi"))}) {
    quiet.can_post = true;
    TestDom dom(Host, quiet);
    EXPECT_FALSE(dom.find_by_attribute("data-reactions", "1")) << quiet.message.text();
    EXPECT_FALSE(dom.find_by_attribute("data-add-reaction", "1")) << quiet.message.text();
  }
}

TEST_F(MessageRowTest, AHomeLinesChipsAreThoseOfItsMessageInItsOwnChat) {
  // The line of a direct message: its server id, and the chat as its source.
  wire::ChatMessage line = incoming(7, "Casey: lunch?");
  line.set_source_chat_id(kDm);
  line.set_server_message_id(900);
  // The key is the direct chat and the server id, not "home" and local id 7. A lookup by the
  // line's own place in the feed would find nothing.
  api::REACTION_INDEX.set({{{kDm, 900}, {{"\U0001F44D", {kPeer}}}}});
  // The user's own reaction, kept under the direct chat: the line's record carries none.
  user_content::MY_REACTIONS.set({{.chat_id = kDm, .msg_id = 900, .emoji = "\U0001F525"}});
  TestDom dom(Host, in_home(line));
  const auto peer = dom.find_by_attribute("data-reaction-chip", "\U0001F44D");
  ASSERT_TRUE(peer) << "the peer's reaction, kept under the direct chat";
  EXPECT_EQ(dom.text(*peer), "1");
  EXPECT_FALSE(dom.attribute(*peer, "data-mine"));
  const auto own = dom.find_by_attribute("data-reaction-chip", "\U0001F525");
  ASSERT_TRUE(own) << "the user's own reaction";
  EXPECT_EQ(dom.text(*own), "1");
  EXPECT_TRUE(dom.attribute(*own, "data-mine")) << dom.html(*own);
  // The service's copy of the own reaction counts once.
  api::REACTION_INDEX.set({{{kDm, 900}, {{"\U0001F525", {kOwn}}}}});
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-reaction-chip", "\U0001F525")), "1");
  EXPECT_FALSE(dom.find_by_attribute("data-reaction-chip", "\U0001F44D"));
}

TEST_F(MessageRowTest, NameAvatarAndJumpTaps) {
  wire::ChatMessage in_g = incoming(6, "hello");
  in_g.set_sender_name("Ann Lee");
  {
    TestDom dom(Host, in_group(in_g));
    // An open menu shows whether a click went on to the row, since the row closes it. It must be
    // closed after the name tap and still open after the avatar tap.
    host_handles->menu_target.set(6);
    dom.settle();
    dom.click(*dom.find_by_attribute("data-sender-name", "1"));
    EXPECT_EQ(asked, (std::vector<std::string>{std::string("mention ") + kPeer}));
    EXPECT_EQ(host_handles->menu_target.peek(), -1) << "the name tap goes on to the row";

    host_handles->menu_target.set(6);
    dom.settle();
    dom.click(*dom.find_by_attribute("data-avatar", "1"));
    // The tap fills in whose card it is and from which chat, and the card's open flag is expected
    // to be false.
    EXPECT_EQ(host_handles->sender_card.peek(), (SenderCard{"Ann Lee", "g1", false, kPeer}));
    EXPECT_EQ(host_handles->menu_target.peek(), 6) << "the avatar stops its click";
  }
  asked.clear();
  {
    TestDom own(Host, in_group(outgoing(7, "mine")));
    own.click(*own.find_by_attribute("data-sender-name", "1"));
    EXPECT_TRUE(asked.empty()) << "no mention of oneself";
    own.click(*own.find_by_attribute("data-avatar", "1"));
    // The outgoing message names no sender, so this id can come just from the signed-in account.
    EXPECT_EQ(host_handles->sender_card.peek().account_id, kOwn);
  }
  {
    TestDom dm(Host, in_chat(incoming(8, "dm")));
    dm.click(*dm.find_by_attribute("data-sender-name", "1"));
    EXPECT_TRUE(asked.empty()) << "no mention outside a group";
    EXPECT_FALSE(dm.find_by_attribute("data-jump", "1")) << "the jump icon is the Home feed's";
  }
  wire::ChatMessage line = incoming(9, "from elsewhere");
  line.set_source_chat_id(kDm);
  line.set_source_message_id(12);
  TestDom home(Host, in_home(line));
  home.click(*home.find_by_attribute("data-jump", "1"));
  // No title is known for this chat here, so its id stands in the title's place. The number is the
  // message's source message id, 12, not its local id 9.
  EXPECT_EQ(host_handles->jump_target.peek(), (JumpTarget{kDm, kDm, 12}));
  EXPECT_EQ(host_handles->selected_message.peek(), kNoSelectedMessage);
  // Cleared first, so that a jump written by the next click could not be mistaken for the earlier
  // one.
  host_handles->jump_target.set(std::nullopt);
  home.click(*home.find_by_text("from elsewhere"));
  EXPECT_FALSE(host_handles->jump_target.peek()) << "the line itself no longer jumps";
}

TEST_F(MessageRowTest, AHomeLineFromAGroupCarriesTheGroupPill) {
  wire::UserGroupRecord garden;
  garden.set_id("grp-garden");
  garden.set_name("Garden Club");
  groups_api::USER_GROUPS.set({garden});
  struct Case {
    const char* what;
    HostProps host;
    bool pill;
  };
  wire::ChatMessage from_group = incoming(10, "seedlings?");
  from_group.set_source_chat_id("grp-garden");
  wire::ChatMessage from_dm = incoming(11, "lunch?");
  from_dm.set_source_chat_id(kDm);
  wire::ChatMessage unlisted = incoming(12, "who?");
  // This id is missing from the group list set above. A source chat that is not a direct one is
  // not enough for the pill: the group must be listed.
  unlisted.set_source_chat_id("grp-gone");
  const Case cases[] = {
      {"a Home line from a group", in_home(from_group), true},
      {"a Home line from a direct chat", in_home(from_dm), false},
      {"a Home line from a chat no longer listed", in_home(unlisted), false},
      {"the same message in the group's own channel", in_group(from_group), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDom dom(Host, c.host);
    const auto pill = dom.find_by_attribute("data-home-group", "1");
    ASSERT_EQ(pill.has_value(), c.pill);
    if (!c.pill) continue;
    EXPECT_EQ(dom.text(*pill), "group");
    // The element's text is lower case and the style makes the capitals, so a search by text has
    // to use "group".
    EXPECT_EQ(dom.style(*pill, "text-transform"), "uppercase");
    EXPECT_EQ(dom.style(*pill, "border"), "1px solid var(--tc-separator)");
  }
}

TEST_F(MessageRowTest, OnlyHomesOwnAuditLinesArePills) {
  wire::ChatMessage event = incoming(20, "[chat-audit] Dee joined Garden Club");
  // The stored event has no sender and no source chat. Each later case changes one thing about the
  // message or its chat, and each such change must lead to the full row.
  event.clear_sender_id();
  wire::ChatMessage from_chat = event;
  from_chat.set_source_chat_id("grp-garden");
  wire::ChatMessage note = outgoing(21, "[chat-audit] typed as a note");
  struct Case {
    const char* what;
    HostProps host;
    bool pill;
  };
  const Case cases[] = {
      {"a stored Home event's audit line", in_home(event), true},
      {"an audit line that names its chat", in_home(from_chat), false},
      {"a note that reads like one", in_home(note), false},
      {"an audit line in its own chat", in_chat(event), false},
      {"an audit line in a group", in_group(event), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDom dom(Host, c.host);
    const auto pill = dom.find_by_attribute("data-system-pill", "1");
    ASSERT_EQ(pill.has_value(), c.pill);
    if (c.pill) {
      // The "[chat-audit] " prefix marks the line and is not shown in the pill.
      EXPECT_EQ(dom.text(*pill), "Dee joined Garden Club");
      EXPECT_FALSE(dom.find_by_attribute("data-sender-name", "1"));
    }
  }
}

// No space is put before the "@", even when the composer's text does not end in one. The single
// space comes after the name.
TEST(MentionText, FollowsTheComposerTextDirectly) {
  EXPECT_EQ(mention_text("hi", "Ann"), "hi@Ann ");
  EXPECT_EQ(mention_text("", "Ann"), "@Ann ");
}

TEST_F(MessageRowTest, APressNotesTheMessageKeyOnce) {
  HostProps h = in_chat(incoming(4, "hi"));
  h.message.set_server_message_id(900);
  h.can_post = true;
  TestDom dom(Host, h);
  const auto row = *dom.find_by_attribute("data-msg-id", "4");
  dom.fire(row, "pointerdown", veltra::PointerData{});
  dom.fire(row, "pointerdown", veltra::PointerData{});
  // Compares the whole set, so it counts on keys pressed in other tests being gone. The second
  // press found its key already there.
  EXPECT_EQ(*PRESSED_MESSAGE_KEYS, (std::set<MessageKey>{{kDm, 900}}));
  // Returns false for a key noted before and true for a new one. With server id 0 the key is built
  // from local id 4, so it differs from the one for 900.
  EXPECT_FALSE(note_message_key(message_key(kDm, 900, 4)));
  EXPECT_TRUE(note_message_key(message_key(kDm, 0, 4))) << "no server id: the local id";
  // Lets the press's 500 ms wait run out while the DOM still exists.
  dom.advance(600);
}

// The source chat wins, trimmed, unless it is missing, "home" or "self"; then the view's chat
// under the same test, where an empty id is passed over too; then the own notes. Without own notes
// the raw source is used if there is one, else the view's chat: source "home" in chat "self" gives
// "home". The own notes are passed in, so no account has to be signed in.
TEST(MessageRowLook, EffectiveChatIds) {
  const std::optional<std::string> notes = "app-dm:tavikaccountid7-tavikaccountid7";
  struct Case {
    std::optional<std::string> source;
    std::string chat;
    std::optional<std::string> own_notes;
    std::string effective;
  };
  const Case cases[] = {
      {" app-dm:a-b ", "home", notes, "app-dm:a-b"},
      {"home", " app-dm:c-d ", notes, "app-dm:c-d"},
      {"self", "self", notes, *notes},
      {std::nullopt, "", notes, *notes},
      {" x ", "home", std::nullopt, "x"},
      {"home", "self", std::nullopt, "home"},
      {std::nullopt, "self", std::nullopt, "self"},
  };
  for (const Case& c : cases) {
    wire::ChatMessage m;
    // The field is left unset instead of being set to an empty string, so the cases without a
    // source test its absence.
    if (c.source) m.set_source_chat_id(*c.source);
    EXPECT_EQ(effective_chat_id(m, c.chat, c.own_notes), c.effective) << c.chat;
  }
}

}  // namespace
}  // namespace tavik::chat_view::message_row
