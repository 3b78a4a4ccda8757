/*
 * Renders message rows into a test DOM from raw marker texts and reads back, by data attributes,
 * which blocks the row drew and what they say. Most tests build a message with message(), wrap it
 * with in() and mount Host, which passes it to MessageRow; PillHost draws the system pill alone.
 * Clicks are checked through the handles that the latest host render left in last_handles(), or
 * through global signals and the call join hook. The fixture starts a fresh account and signs in
 * before a test, and undoes the hook and the handles after it.
 */
#include "src/ui/chat_view/message_row/body_blocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/calls/call_roster.h"
#include "src/ui/calls/call_state.h"
#include "src/ui/calls/join_call.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_view/message_row/body_look.h"
#include "src/ui/chat_view/message_row/bounded_text.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/chat_view/message_row/system_pill.h"
#include "src/ui/chat_view/message_row/testing/row_handles_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {
namespace {

using veltra::testing::TestDom;

using testing::kDm;
using testing::kOwn;
using testing::kPeer;
// One id ties several lookups together in the reply and forward test: it is the chat id of the
// group row, the key into GROUP_MEMBERS, the id of the stored group record and the source named in
// a forward marker. They must stay equal for the names to resolve.
constexpr const char* kGroupUuid = "0b7e2f4a-1c2d-4e5f-8a9b-0c1d2e3f4a5b";

// What a test varies about a row. Equality looks at the message and the chat id and leaves the two
// flags out, so a test that wants another is_group or is_home_feed mounts a new TestDom rather
// than counting on a changed flag to count as new props.
struct HostProps {
  wire::ChatMessage message;
  std::string chat_id = kDm;
  bool is_group = false;
  bool is_home_feed = false;
  bool operator==(const HostProps& o) const {
    return same_message(message, o.message) && chat_id == o.chat_id;
  }
};

// The handles of the last Host rendered, so a test can read what a click wrote.
std::optional<RowHandles>& last_handles() {
  // Empty until a host has rendered, so a test mounts its TestDom before it dereferences this. A
  // later render overwrites the value: with two DOMs in one test, the handles belong to the one
  // drawn last.
  static std::optional<RowHandles> handles;
  return handles;
}

// Has to be a component and not a plain helper, because the use_ calls belong to a render. It
// copies the handles out before it moves the props into MessageRow, which is what lets a test see
// the signals the row writes to.
veltra::Element Host(const HostProps& h) {
  const RowHandles handles = testing::use_test_row_handles();
  last_handles() = handles;
  MessageRowProps p;
  p.message = h.message;
  p.chat_id = h.chat_id;
  // Tests expect this name wherever the row has to name the other side without being told: the
  // caller of an incoming call line, and the author of an outgoing reply whose quote names nobody.
  p.chat_title = "Casey Moor";
  p.group_id = h.is_group ? h.chat_id : "";
  p.messages = veltra::use_signal([] { return ChatMessageList{}; });
  p.handles = handles;
  p.is_group = h.is_group;
  p.is_home_feed = h.is_home_feed;
  return veltra::html::div({veltra::html::id("host")}, veltra::component(MessageRow, std::move(p)));
}

// The id 3 is relied on by the GIF test, which selects message 3 before it clicks. Incoming
// messages get the peer as sender and no sender name; outgoing ones carry no sender id at all.
wire::ChatMessage message(std::string text, bool outgoing = false) {
  wire::ChatMessage m;
  m.set_id(3);
  m.set_text(std::move(text));
  m.set_time("09:41");
  m.set_is_outgoing(outgoing);
  if (!outgoing) m.set_sender_id(kPeer);
  return m;
}

HostProps in(std::string chat_id, wire::ChatMessage m) {
  HostProps h;
  h.message = std::move(m);
  h.chat_id = std::move(chat_id);
  return h;
}

// The system pill alone: only a Home entry built from a stored audit event
// is drawn as one.
veltra::Element PillHost(const HostProps& h) {
  const RowHandles handles = testing::use_test_row_handles();
  last_handles() = handles;
  MessageRowProps p;
  p.message = h.message;
  p.chat_id = h.chat_id;
  p.handles = handles;
  // The text goes in as stored, with its [chat-audit] prefix and its [app-restored:...] marker
  // still on it. Taking both off is the pill's work, and the restored test checks that just
  // "Message restored" is left.
  return veltra::html::div({veltra::html::id("host")}, system_pill(p, h.message.text()));
}

class BodyBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
  }
  void TearDown() override {
    // The group call test installs a hook that holds a reference to a local vector. It must not
    // outlive that test, or a later join would write to a vector that is gone.
    calls::install_call_join_hooks({});
    last_handles().reset();
    app_client_store::testing::start_fresh_account();
  }

  static std::string text_of(TestDom& dom, std::string_view attribute, std::string_view value = "1") {
    const auto found = dom.find_by_attribute(attribute, value);
    return found ? dom.text(*found) : std::string("<none>");
  }
};

TEST_F(BodyBlocksTest, VoicePlayerOnlyForWebOrDataAddresses) {
  const std::string word = "aGVsbG8=";  // "hello"
  {
    TestDom dom(Host, in(kDm, message("[voice:https://m.test/v.m4a|" + word + "]")));
    const auto voice = dom.find_by_attribute("data-voice", "1");
    ASSERT_TRUE(voice);
    // A button until played: no audio element (nothing read) before.
    EXPECT_EQ(dom.html(*voice).find("<audio"), std::string::npos);
    // The click swaps what is inside the voice element, not the element itself: the handle found
    // before the click is read again below and must by then hold the audio tag with its address.
    dom.click(*dom.find_by_attribute("data-audio-poster", "1"));
    EXPECT_NE(dom.html(*voice).find("src=\"https://m.test/v.m4a\""), std::string::npos);
    EXPECT_NE(dom.html(*voice).find("<audio"), std::string::npos);
    EXPECT_EQ(text_of(dom, "data-transcript"), "\u201Chello\u201D");
    EXPECT_FALSE(dom.find_by_attribute("data-body", "1")) << "the marker is no text";
  }
  // Three ways to get no player: a scheme that is neither web nor data, a script address, and a
  // marker that is never closed.
  for (const char* body :
       {"[voice:ftp://m.test/v.m4a|aGk=]", "[voice:javascript:alert(1)]", "[voice:https://x"}) {
    TestDom dom(Host, in(kDm, message(body)));
    EXPECT_FALSE(dom.find_by_attribute("data-voice", "1")) << body;
  }
  // A data address is accepted as well. "%%%" is no base64, and that costs the row its transcript
  // but not its player.
  TestDom no_text(Host, in(kDm, message("[voice:data:audio/mp4;base64,AAAA|%%%]")));
  EXPECT_TRUE(no_text.find_by_attribute("data-voice", "1"));
  EXPECT_FALSE(no_text.find_by_attribute("data-transcript", "1"))
      << "an undecodable transcript draws nothing";
}

TEST_F(BodyBlocksTest, PendingAndFailedUploads) {
  // The entry's nonce is the id inside the marker, "up1". The message itself gets no nonce, so the
  // failure text below can be found by the marker's id alone.
  store::OutboxEntry entry;
  entry.set_nonce("up1");
  entry.set_channel_id(kDm);
  api::outbox_add(entry);
  api::outbox_record_failure("up1", "media service busy");
  {
    TestDom dom(Host, in(kDm, message("[pending-media:up1|image/png|cat.png|2 KB|blob:veltra/abc]", true)));
    EXPECT_TRUE(dom.find_by_attribute("data-pending-media", "picture"));
  }
  {
    // Same upload with an empty last field: with no preview address an image falls back to the
    // card. The card's text is the icon, the name and the state; the "2 KB" is not in it.
    TestDom dom(Host, in(kDm, message("[pending-media:up1|image/png|cat.png|2 KB|]", true)));
    const auto card = dom.find_by_attribute("data-pending-media", "card");
    ASSERT_TRUE(card);
    EXPECT_EQ(dom.text(*card), "\U0001F5BCcat.png\U0001F550 waiting \u2014 media service busy")
        << "the error is the marker id's, not the message nonce's";
  }
  {
    // A marker may stop after its type. No name is drawn between the icon and the clock, and "up9"
    // has no outbox entry, so there is no error to show and the line says it waits for a
    // connection.
    TestDom dom(Host, in(kDm, message("[pending-media:up9|application/pdf]", true)));
    EXPECT_EQ(text_of(dom, "data-pending-media", "card"), "\U0001F4CE\U0001F550 waiting for connection");
  }
  {
    // A reason made of blanks counts as none, so the line ends at "upload failed" without a dash.
    // The "too large" case below shows the form with a reason.
    TestDom dom(Host, in(kDm, message("[failed-media:up2|audio/mp4|voice.m4a|1 KB|  ]", true)));
    EXPECT_EQ(text_of(dom, "data-failed-media"), "\U0001F3A4voice.m4aupload failed");
  }
  TestDom reason(Host, in(kDm, message("[failed-media:up2|video/mp4|v.mp4|1 KB|too large]", true)));
  EXPECT_EQ(text_of(reason, "data-failed-reason"), "upload failed \u2014 too large");
}

TEST_F(BodyBlocksTest, HomeAttachmentsLieInARowWithTheTextInline) {
  const std::string two_pictures =
      "look [file:https://m.test/a.png|image/png|a.png|1] "
      "[file:https://m.test/b.jpg|image/jpeg|b.jpg|1]";
  const std::string picture_and_pdf =
      "[file:https://m.test/a.png|image/png|a.png|1] "
      "[file:https://m.test/d.pdf|application/pdf|d.pdf|1]";
  // The feed flag is set by hand, since in() fills just the message and the chat id. Later cases
  // replace home.message and keep the flag.
  HostProps home = in("home", message(two_pictures));
  home.is_home_feed = true;
  {
    TestDom dom(Host, home);
    const auto row = dom.find_by_attribute("data-attachments", "row");
    ASSERT_TRUE(row);
    EXPECT_EQ(dom.style(*row, "flex-direction"), "row");
    EXPECT_EQ(dom.find_all_by_attribute("data-attachment", "picture").size(), 2u);
    EXPECT_EQ(text_of(dom, "data-body-inline"), "look");
    EXPECT_FALSE(dom.find_by_attribute("data-body", "1")) << "the body slot is empty";
  }
  home.message = message(picture_and_pdf);
  {
    TestDom dom(Host, home);
    // The chip and the picture share the wrapping row; at their widths the
    // two stack in the window.
    const auto row = dom.find_by_attribute("data-attachments", "row");
    ASSERT_TRUE(row);
    EXPECT_TRUE(dom.find_by_attribute("data-attachment", "file"));
    EXPECT_EQ(dom.style(*row, "flex-wrap"), "wrap");
  }
  // The same body as the first Home case, now in a direct chat: the attachments stand in a column
  // and "look" moves from the inline slot to the body slot.
  TestDom chat(Host, in(kDm, message(two_pictures)));
  EXPECT_TRUE(chat.find_by_attribute("data-attachments", "column"));
  EXPECT_EQ(text_of(chat, "data-body"), "look");
  EXPECT_EQ(chat.attribute(*chat.find_by_attribute("data-body", "1"), "dir"), "auto")
      << "a text takes its direction from its own letters";
}

TEST_F(BodyBlocksTest, CallLines) {
  // The marker reads call id, kind, then optionally a state and a length in seconds. With no state
  // the call is still ringing; "ended:75" gives 75 = 1 x 60 + 15, drawn as 01:15. Words after the
  // marker, such as "Call", do not become a body. The outgoing caller is "You" because the
  // signed-in account has no display name here.
  struct Case {
    const char* name;
    std::string body;
    bool outgoing;
    std::string line;
  } cases[] = {
      {"incoming, ringing", "[app-call:c1:voice_1on1]", false, "Casey Moor is calling\u2026"},
      {"outgoing, ringing: the caller is the own name", "[app-call:c1:video_1on1]", true,
       "You is calling\u2026"},
      {"ended", "[app-call:c1:video_1on1:ended:75] Call", false, "Video call ended \u00B7 01:15"},
      {"missed", "[app-call:c1:voice_1on1:missed]", true, "Missed call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDom dom(Host, in(kDm, message(c.body, c.outgoing)));
    EXPECT_EQ(text_of(dom, "data-call-line"), c.line);
    EXPECT_FALSE(dom.find_by_attribute("data-body", "1"));
  }
  // A name-less ringing line.
  const calls::CallLogRecord ringing{.call_id = "c", .is_video = true};
  // A name of one blank counts as no name, so the line drops "is calling" and says what kind of
  // call comes in; is_video picks the word "video".
  EXPECT_EQ(call_line_text(ringing, " ", "you"), "Incoming video call\u2026");
}

TEST_F(BodyBlocksTest, APendingCallLineFollowsTheCallHere) {
  // Mounted once and kept for the whole test: the stored text never changes, so the later lines
  // can differ just because the row follows the call signals.
  TestDom dom(Host, in(kDm, message("[app-call:c1:video_1on1]", false)));
  EXPECT_EQ(text_of(dom, "data-call-line"), "Casey Moor is calling\u2026");
  // Answered: no longer calling.
  calls::CALL_STATE.set(calls::call_states::Active{{"c1", kDm, "Casey", "", calls::CallMode::Video1on1}, 1});
  // The active call's id, "c1", is the one in the marker, which is what moves this row on from
  // calling.
  dom.settle();
  EXPECT_EQ(text_of(dom, "data-call-line"), "Call in progress\u2026");
  // Over before its line was closed: ended.
  calls::mark_calls_ended({"c1"});
  // The call is marked as ended before the state goes idle, and the row is settled once after
  // both. The line has no length, unlike a closed marker with seconds, because this marker carries
  // none.
  calls::CALL_STATE.set(calls::call_states::Idle{});
  dom.settle();
  EXPECT_EQ(text_of(dom, "data-call-line"), "Video call ended");
}

TEST_F(BodyBlocksTest, GroupCallRowsJoinOnlyWhileOpenHere) {
  std::vector<std::pair<std::string, std::string>> joined;
  // Stands in for the real join and records which chat and call were asked for. The vector is
  // declared first, as the lambda keeps a reference to it.
  calls::install_call_join_hooks({.spawn_join_call = [&](std::string chat, std::string call, bool) {
    joined.emplace_back(std::move(chat), std::move(call));
  }});
  HostProps group = in("chan-1", message("[app-call:g7:video_group]"));
  group.message.set_sender_name("Dana");
  group.is_group = true;
  {
    TestDom dom(Host, group);
    EXPECT_TRUE(dom.find_by_attribute("data-group-call-row", "read-only"));
    // No roster is known for this chat yet, so the count reads 0 and the limit 16.
    EXPECT_EQ(text_of(dom, "data-call-line"), "Dana has started a group video call \u2014 0/16");
    EXPECT_EQ(text_of(dom, "data-call-suffix"), "\u00B7 Read only");
  }
  // Another chat's open call, or another call of this chat, is not this one.
  calls::remember_group_call("chan-2", "g7");
  // Being open is judged by chat and call id together. Now g7 is open in chan-2 and g8 in chan-1;
  // each shares one half with this row, and neither makes it joinable.
  calls::remember_group_call("chan-1", "g8");
  {
    TestDom dom(Host, group);
    EXPECT_EQ(text_of(dom, "data-call-suffix"), "\u00B7 Read only");
  }
  calls::remember_group_call("chan-1", "g7");
  // Rosters are kept by chat. The two entries differ in both numbers, so "3/12" can come from
  // chan-1 alone.
  calls::CALL_ROSTER_COUNTS.set({{"chan-1", {.count = 3, .cap = 12}}, {"chan-2", {.count = 9, .cap = 16}}});
  TestDom dom(Host, group);
  const auto row = dom.find_by_attribute("data-group-call-row", "joinable");
  ASSERT_TRUE(row);
  EXPECT_EQ(text_of(dom, "data-call-suffix"), "\u00B7 Join");
  EXPECT_EQ(text_of(dom, "data-call-line"), "Dana has started a group video call \u2014 3/12")
      << "the running call's roster";
  dom.click(*row);
  EXPECT_EQ(joined, (std::vector<std::pair<std::string, std::string>>{{"chan-1", "g7"}}));

  // Gated: the PIN prompt asks first, and the join waits for it.
  pin_gate::OCD_GATE_SIGNALS.join_call.set(true);
  // With the gate switched on and a PIN hash set, the same click that joined at once above just
  // fills PENDING_PIN_PROMPT. The count of joins stays at 1 until the prompt's action runs, which
  // makes it 2.
  pin_gate::OCD_PIN_HASH.set("hash");
  dom.click(*row);
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Join this call?");
  EXPECT_EQ(joined.size(), 1u);
  pin_gate::PENDING_PIN_PROMPT.peek()->action.run_once();
  EXPECT_EQ(joined.size(), 2u);

  // The row learns that its call ended without being drawn again by hand.
  calls::mark_calls_ended({"g7"});
  // This DOM was mounted while the call was open, so the change to read-only has to arrive through
  // a signal.
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-group-call-row", "read-only"));
  EXPECT_EQ(text_of(dom, "data-call-suffix"), "\u00B7 Read only");
}

TEST_F(BodyBlocksTest, ReplyAuthorsAndForwardTitles) {
  // A quote is split at its colon and both halves are trimmed: " Dana : see you " gives "Dana" and
  // "see you". Without a usable author the quote is taken to be of the other side of the message:
  // "You" for an incoming reply, the chat title for an outgoing one. A media marker is recognised
  // before the split, or its own colons would cut it. If nothing follows the colon, the whole
  // quote is shown untrimmed.
  struct Case {
    const char* name;
    std::string reply_to;
    bool outgoing;
    std::string author, text;
  } cases[] = {
      {"author before the colon", " Dana : see you ", false, "Dana", "see you"},
      {"no colon: the default author, incoming", "just text", false, "You", "just text"},
      {"no colon: the chat title, outgoing", "just text", true, "Casey Moor", "just text"},
      {"a media marker", "[voice:https://m.test/v.m4a]", false, "You", "\U0001F3A4 Voice message"},
      {"a blank author", " : hi", true, "Casey Moor", "hi"},
      {"a blank quote", "Dana:  ", false, "Dana", "Dana:  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wire::ChatMessage m = message("reply", c.outgoing);
    m.set_reply_to(c.reply_to);
    TestDom dom(Host, in(kDm, m));
    EXPECT_EQ(text_of(dom, "data-reply-author"), c.author);
    EXPECT_EQ(text_of(dom, "data-reply-text"), c.text);
  }

  // A quote names its author by user name: the person's name shows where it is known.
  group_members::GROUP_MEMBERS.set({{kGroupUuid,
                                     {{.tavikaccountid = "tavikaccountid31",
                                       .username = "pat",
                                       .display_name = "Pat Ng",
                                       .nickname = {}}}}});
  // Drew is in the profile cache but not among the group's members, so this covers the second
  // place a user name can be looked up.
  store::CachedContact drew;
  drew.set_tavikaccountid("tavikaccountid32");
  drew.set_username("drew");
  drew.set_display_name("Drew Lane");
  api::store_cached_contact(drew);
  const struct {
    const char* reply_to;
    const char* author;
  } named[] = {{"pat: seeds?", "Pat Ng"},
               {"@PAT: seeds?", "Pat Ng"},
               {"drew: on my way", "Drew Lane"},
               {"quinn: hello", "quinn"}};
  // Matching drops a leading "@" and ignores case, so "@PAT" finds pat. An unknown name such as
  // "quinn" stays as it was written.
  for (const auto& n : named) {
    SCOPED_TRACE(n.reply_to);
    wire::ChatMessage m = message("reply");
    m.set_reply_to(n.reply_to);
    HostProps h = in(kGroupUuid, m);
    // Makes Host pass the chat id on as the group id as well, as a group row has it.
    h.is_group = true;
    TestDom dom(Host, h);
    EXPECT_EQ(text_of(dom, "data-reply-author"), n.author);
  }

  wire::UserGroupRecord group;
  group.set_id(kGroupUuid);
  group.set_name("Garden Club");
  groups_api::USER_GROUPS.set({group});
  // The source runs up to the bar, so a chat id with a colon in it stays whole. A source with no
  // known title leaves the bare word "Forwarded", and the Home feed gives that word even for the
  // group stored above.
  struct Forward {
    const char* name;
    std::string source;
    bool home;
    std::string line;
  } forwards[] = {
      {"the chat list's title", "self", false, "Forwarded from Self (Only You)"},
      {"a group's name", kGroupUuid, false, "Forwarded from Garden Club"},
      {"an unknown chat", "app-dm:tavikaccountid3-tavikaccountid4", false, "Forwarded"},
      {"no lookup in the Home feed", kGroupUuid, true, "Forwarded"},
  };
  for (const Forward& f : forwards) {
    SCOPED_TRACE(f.name);
    // The marker sits on its own last line; the body must come out as "hi there", with neither the
    // marker nor the line break before it.
    HostProps h = in(f.home ? "home" : kDm, message("hi there\n[fwd:" + f.source + "|12]"));
    h.is_home_feed = f.home;
    TestDom dom(Host, h);
    EXPECT_EQ(text_of(dom, "data-forwarded"), f.line);
    EXPECT_EQ(text_of(dom, "data-body"), "hi there");
  }
}

TEST_F(BodyBlocksTest, RestoredNoticesJumpToTheMessage) {
  wire::UserGroupRecord group;
  group.set_id("grp-1");
  group.set_name("Garden Club");
  groups_api::USER_GROUPS.set({group});
  // The Home feed's system pill.
  {
    TestDom dom(PillHost, in("home", message("[chat-audit] Message restored [app-restored:grp-1:42]")));
    const auto pill = dom.find_by_attribute("data-system-pill", "restored");
    ASSERT_TRUE(pill);
    EXPECT_EQ(dom.text(*pill), "Message restored");
    EXPECT_EQ(dom.attribute(*pill, "title"), "Jump to the restored message");
    dom.click(*pill);
    EXPECT_EQ(last_handles()->jump_target.peek(), (JumpTarget{"grp-1", "Garden Club", 42}));
  }
  // In a chat the same line is a full row with the header's pill.
  TestDom chat(Host, in(kDm, message("[chat-audit] Message restored [app-restored:app-dm:a-b:9]")));
  const auto pill = chat.find_by_attribute("data-restored-jump", "1");
  ASSERT_TRUE(pill);
  chat.click(*pill);
  // The chat id has a colon of its own, so the message id is what follows the last one:
  // "app-dm:a-b:9" gives chat "app-dm:a-b" and message 9. This chat has no known title, so its id
  // stands in for it.
  EXPECT_EQ(last_handles()->jump_target.peek(), (JumpTarget{"app-dm:a-b", "app-dm:a-b", 9}));
  // No target, no pill.
  TestDom bad(Host, in(kDm, message("[chat-audit] Message restored [app-restored:app-dm:a-b:0]")));
  EXPECT_FALSE(bad.find_by_attribute("data-restored-jump", "1"));
}

TEST_F(BodyBlocksTest, GifStickerAndGiftCards) {
  {
    // The line between the marker and the address is blank, and the title is then "GIF". The line
    // after the address becomes tags, lower-cased and without punctuation, and what follows is the
    // message's body.
    TestDom dom(Host, in(kDm, message("[app-gif]\n  \nhttps://m.test/c.gif\nFunny, CATS!\nlol")));
    EXPECT_EQ(text_of(dom, "data-gif-title"), "GIF");
    EXPECT_EQ(text_of(dom, "data-gif-tags"), "#funny #cats");
    EXPECT_EQ(text_of(dom, "data-body"), "lol");
    // Selects this very message, whose id is 3, so the click on the GIF has a selection to clear.
    last_handles()->selected_message.set(3);
    dom.click(*dom.find_by_attribute("data-gif", "1"));
    EXPECT_EQ(last_handles()->selected_message.peek(), kNoSelectedMessage);
  }
  {
    // The name "happy_cat" is used twice: its initials, "HC", are the art, and with the underscore
    // turned into a blank it is the caption.
    TestDom dom(Host, in(kDm, message("__APP_STICKER__|happy_cat|url(https://t.test/x)")));
    const auto art = dom.find_by_attribute("data-sticker-art", "1");
    ASSERT_TRUE(art);
    EXPECT_EQ(dom.text(*art), "HC");
    EXPECT_EQ(dom.style(*art, "background"), "#383A40") << "a colour that is no plain colour is dropped";
    EXPECT_EQ(text_of(dom, "data-sticker-name"), "happy cat");
    EXPECT_FALSE(dom.find_by_attribute("data-body", "1"));
  }
  // The first line is taken apart into receiver and card, and its closing word is left out of the
  // card's name. Text after the line break stays an ordinary body below the card.
  TestDom gift(Host, in(kDm, message("You gifted Bo Cosmic Jellyfish Snow Globe Brainrot\nenjoy", true)));
  EXPECT_EQ(text_of(gift, "data-card-name"), "Cosmic Jellyfish Snow Globe");
  EXPECT_EQ(text_of(gift, "data-gift-line"), "You give to Bo Cosmic Jellyfish Snow Globe");
  EXPECT_EQ(text_of(gift, "data-body"), "enjoy");
  gift.click(*gift.find_by_attribute("data-card", "1"));
  ASSERT_TRUE(last_handles()->shown_card.peek());
  EXPECT_EQ(last_handles()->shown_card.peek()->name, "Cosmic Jellyfish Snow Globe");
}

TEST_F(BodyBlocksTest, HostileBodiesShowTheirTextAsWritten) {
  // Ten thousand separators and no closing bracket: still text. With the bracket added in the list
  // below it is a whole upload marker, and no body is drawn. The other large body is 1,048,576
  // letters.
  const std::string bars = "[pending-media:" + std::string(10'000, '|');
  const std::string big(1 << 20, 'a');
  for (const std::string& body :
       {std::string("[voice:https://m.test/v.m4a"), std::string("[app-call:c1:voice_1on1"),
        std::string("[app-gif]\ntitle"), bars, bars + "]", std::string("bad \xC3\x28 utf8 \xFF"),
        std::string("[app-restored:x:1] [app-restored:"), big}) {
    TestDom dom(Host, in(kDm, message(body)));
    // Only what the marker grammar itself takes is left out: a GIF marker
    // line, a whole upload marker; bytes that are no UTF-8 reach the page as
    // U+FFFD.
    std::string expected = body;
    if (body == bars + "]") expected = "<none>";
    if (body.starts_with("[app-gif]")) expected = "title";
    // 0xC3 opens a two-byte character, but the "(" after it cannot continue one, so that byte
    // alone is replaced and the bracket survives. 0xFF occurs nowhere in UTF-8 and is replaced
    // too.
    if (body.starts_with("bad ")) expected = "bad \uFFFD( utf8 \uFFFD";
    // An unclosed voice marker is text, and the address in it a live link
    // with its open buttons.
    if (body.starts_with("[voice:")) expected = body + "Our BrowserBrowserOpen With";
    // A body past the service's limit shows its first piece and "Show more".
    if (body.size() > kShownCharsPerPiece && expected != "<none>")
      expected = body.substr(0, kShownCharsPerPiece) + "Show more";
    // The failure note quotes at most 40 bytes, since a body here can be a megabyte long.
    EXPECT_EQ(text_of(dom, "data-body"), expected) << body.substr(0, 40);
  }
}

}  // namespace
}  // namespace tavik::chat_view::message_row
