// Sending from the composer, against the stand-in: the action (PIN gate,
// bodies, the cut, own notes, what it clears) and the detached send task
// with what each answer leaves in the conversation, its rows and the store.

#include "src/ui/chat_view/composer/composer_send.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "src/models/clock.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/chat_view/composer/composer_scripts.h"
#include "src/ui/chat_view/composer/testing/composer_probe.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/conversation/testing/settle_tasks.h"
#include "src/ui/chat_view/conversation/testing/stored_opening.h"
#include "src/ui/chat_view/message_list/message_list.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/self_notes_sync/self_note_send.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;
using Messages = std::vector<wire::ChatMessage>;

// The room's id. The provisional id below names the same two accounts, and the move test starts
// from that one and has to end here.
constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid8";
constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid8";

// What the chat screen gives the composer and the message list.
struct SendProps {
  std::string chat_id;
  bool is_group = false;
  veltra::Callback<SelfNote> on_send_self_note;
  bool operator==(const SendProps&) const = default;
};

// Leaves the note sender empty; the own-notes test is the one that fills it in.
SendProps props(std::string chat_id, bool is_group = false) {
  return {.chat_id = std::move(chat_id), .is_group = is_group, .on_send_self_note = {}};
}

// The open conversation with the composer's state, as the last render left
// them.
struct ProbedSend : conversation::Conversation {
  ComposerState composer;
};
// Written at each render of SendProbe, so it is empty until a TestDom has rendered one. Tests use
// its signals to stage a GIF or a reply without going through the page.
std::optional<ProbedSend> probed_state;

// Decides both the gate's flag and the send context's, so the two agree for a chat.
bool is_own_notes(const std::string& chat_id) { return chat_id == "home" || chat_id == "self"; }

// The chat as the screen shows it: the conversation opened from its stored
// list, its rows, the reply and GIF bars, and the composer whose send goes
// to the conversation.
veltra::Element SendProbe(const SendProps& p) {
  const ComposerState composer = use_composer_state();
  // Opens from the stored list, which lets a second view in the same test show what the first one
  // left behind.
  const conversation::Conversation open =
      conversation::use_conversation(conversation::testing::stored_opening(p.chat_id, p.is_group));
  const message_row::RowHandles handles = testing::use_probe_row_handles(composer);
  ProbedSend probed;
  // Copies only the conversation part; the composer's own member is filled on the next line.
  static_cast<conversation::Conversation&>(probed) = open;
  probed.composer = composer;
  probed_state = probed;

  const bool own_notes = is_own_notes(p.chat_id);
  PostingGate gate;
  gate.is_home_or_self = own_notes;
  // posting_open is fixed to true, so these tests cover the send itself and not the closed gate.
  const SendContext send{.chat_id = p.chat_id,
                         .posting_open = true,
                         .home_or_self = own_notes,
                         .is_group = p.is_group,
                         .composer = composer,
                         .conversation = open,
                         .on_self_note = p.on_send_self_note};
  // on_send captures this context by copy. The signals in it are read when the button is pressed,
  // so text typed after the render is still what goes.
  return veltra::fragment({testing::probe_rows(open, p.chat_id, p.is_group, own_notes, handles),
                           reply_bar(composer), gif_bar(composer),
                           veltra::component(Composer, {.chat_id = p.chat_id,
                                                        .title = "Eight",
                                                        .group_key = p.chat_id,
                                                        .is_group = p.is_group,
                                                        .embedded = false,
                                                        .gate = gate,
                                                        .state = composer,
                                                        .conversation = open,
                                                        .peer_display_name = handles.peer_name,
                                                        .on_send = [send] { confirm_and_send(send); },
                                                        .on_voice = {}})});
}

// The chat can be closed while the test goes on.
SendProps host_props;
// Points at the signal of the Host rendered last, so it can be used only after a TestDom of Host
// exists.
veltra::Signal<bool> view_shown;
veltra::Element Host() {
  auto shown = veltra::use_signal(true);
  view_shown = shown;
  // Rendering nothing takes SendProbe away, and its composer state with it. That is the case the
  // alive() checks of the send path are there for.
  if (!shown.read()) return veltra::empty();
  return veltra::component(SendProbe, host_props);
}

// The fixed early time sorts this message ahead of one sent during the test. Callers that want an
// unanswered message clear the server id afterwards.
wire::ChatMessage stored_message(std::uint32_t id, std::string text, std::int64_t server_id) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_sent_at_ts(1'000);
  m.set_server_message_id(server_id);
  return m;
}

class MessageSendTest : public api::SendPathTest {
 protected:
  void TearDown() override {
    // Dropped before the base class tears down, so no probed signals stay behind for the next
    // test.
    probed_state.reset();
    api::SendPathTest::TearDown();
  }

  // Dereferenced without a test, so a probe has to be rendered before any helper that goes through
  // here.
  static const ProbedSend& state() { return *probed_state; }
  static const Messages& shown() { return state().messages.peek().items; }
  static void type(TestDom& dom, const std::string& text) {
    // Goes in as an input event, so on_composer_input runs and the cap and the has-text flag apply
    // as they do for a user.
    dom.input(*dom.find_by_id("chat-composer-input"), text);
  }
  static void press_send(TestDom& dom) {
    dom.click(*dom.find_by_attribute("data-app-test", "composer-action-button"));
  }
  static void send_text(TestDom& dom, const std::string& text) {
    type(dom, text);
    press_send(dom);
  }
  static std::size_t requests() { return stand_in().requests("chat_api", "/v1/messages").size(); }
  static void settle_sends(TestDom& dom) {
    // Done when the number of live tasks is back at the baseline. A baseline noted too late would
    // include a running send and let the wait end early.
    EXPECT_TRUE(testing::settle_tasks_to(dom, baseline_tasks)) << "a send task is still running";
  }
  // What the PIN overlay does after a correct PIN.
  static void confirm_prompt(TestDom& dom) {
    // The prompt is copied out before the signal is emptied, so its action is still there to run.
    // A pending prompt is required: the copy is dereferenced untested.
    const auto prompt = pin_gate::PENDING_PIN_PROMPT.peek();
    pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
    prompt->action.run_once();
    dom.settle();
  }
  static void note_baseline() { baseline_tasks = veltra::testing::live_task_count(); }
  // Static, so a value from an earlier test would still be here; a test calls note_baseline()
  // before it settles its sends.
  static inline std::size_t baseline_tasks = 0;
  static void answer_forbidden(const nlohmann::json& body) {
    // With a count of 1 only the next message is refused, and the one after it goes through.
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", 403},
                          {"body", body},
                          {"count", 1}});
  }
};

TEST_F(MessageSendTest, GateKeysByChatKind) {
  EXPECT_EQ(send_gate_key(true, false), "send_message_self");
  // Own notes win over the group flag.
  EXPECT_EQ(send_gate_key(true, true), "send_message_self");
  EXPECT_EQ(send_gate_key(false, true), "send_message_group");
  EXPECT_EQ(send_gate_key(false, false), "send_message_1on1");
}

TEST_F(MessageSendTest, ThePinGateAsksOnlyWithSwitchAndHashAndSendsTheComposerAsConfirmed) {
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  pin_gate::OCD_GATE_SIGNALS.send_message_1on1.set(true);

  // The switch without a stored PIN: sent at once.
  send_text(dom, "no pin yet");
  // The switch is on, but without a stored hash the gate does not apply and the text goes out
  // directly.
  EXPECT_FALSE(pin_gate::PENDING_PIN_PROMPT.peek());
  ASSERT_EQ(shown().size(), 1u);

  // With a PIN: asked first, nothing changes until confirmed.
  pin_gate::OCD_PIN_HASH.set("stored-hash");
  // Switch and hash are now both present, which is what makes the gate ask.
  send_text(dom, "first draft");
  const auto prompt = pin_gate::PENDING_PIN_PROMPT.peek();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Send this message?");
  EXPECT_EQ(prompt->confirm_label, "Send");
  EXPECT_EQ(shown().size(), 1u);
  // The text is still in the composer because clearing belongs to the send, which has not run.
  EXPECT_EQ(state().composer.composer_text.peek(), "first draft");

  // Cancelled: the composer is as it was.
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
  // Emptying the prompt without running its action is what a cancel amounts to.
  dom.settle();
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(state().composer.composer_text.peek(), "first draft");

  // Asked again, edited meanwhile, confirmed: the edit is what goes.
  press_send(dom);
  // The prompt holds the send context and not the text, so this edit is read when the action runs.
  type(dom, "second draft");
  confirm_prompt(dom);
  ASSERT_EQ(shown().size(), 2u);
  // The list is in time order, and the first message's time is the service's once it answered.
  EXPECT_TRUE(
      std::ranges::any_of(shown(), [](const wire::ChatMessage& m) { return m.text() == "second draft"; }));

  // A GIF never asks, whatever the switches.
  settle_sends(dom);
  // The last send emptied the text, so this GIF goes out without a caption.
  state().composer.pending_gif.set(GifSelection{"cat", "https://m.example/c.gif", {}});
  dom.settle();
  note_baseline();  // the staged GIF's picture asks the page for a local copy
  press_send(dom);
  EXPECT_FALSE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(shown().size(), 3u);

  // A group's switch gates a group chat, not this one; another kind's switch alone does nothing.
  pin_gate::OCD_GATE_SIGNALS.send_message_1on1.set(false);
  // The chat is a direct one, so its key is send_message_1on1, and that switch has just been
  // turned off.
  pin_gate::OCD_GATE_SIGNALS.send_message_group.set(true);
  send_text(dom, "not gated");
  EXPECT_FALSE(pin_gate::PENDING_PIN_PROMPT.peek());
  settle_sends(dom);
  // "no pin yet", "second draft", the GIF and "not gated"; the cancelled "first draft" made no
  // request.
  EXPECT_EQ(requests(), 4u);
}

TEST_F(MessageSendTest, ThePinActionOfAClosedViewDoesNothing) {
  // Set before the TestDom, because Host reads it while rendering.
  host_props = props(kDm);
  note_baseline();  // before the view's own tasks, which go with it
  TestDom dom(Host);
  pin_gate::OCD_GATE_SIGNALS.send_message_1on1.set(true);
  pin_gate::OCD_PIN_HASH.set("stored-hash");
  send_text(dom, "later");
  // The prompt is global state and not part of the view, so it survives the closing below with its
  // action still in it.
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  view_shown.set(false);
  dom.settle();
  confirm_prompt(dom);
  settle_sends(dom);
  // The action did run, but the send stopped at its alive() check before making a record or a
  // request.
  EXPECT_EQ(requests(), 0u);
}

TEST_F(MessageSendTest, GifBodies) {
  struct Case {
    GifSelection gif;
    std::string caption;
    std::string body;
  };
  // The first case has a line feed in every part: the address loses it, while title, texts and
  // caption get a space. The second has a blank title, no texts and no caption, and still gives
  // five lines with "GIF" as the title.
  const Case cases[] = {
      {{"Happy\ncat", "https://m.example/a\n.gif", {"cute", "cat\nnap"}},
       "  nice\none  ",
       "[app-gif]\nHappy cat\nhttps://m.example/a.gif\ncute,cat nap\nnice one"},
      {{" \n ", "u", {}}, "", "[app-gif]\nGIF\nu\n\n"},
      {{"", "u", {"a"}}, "cap", "[app-gif]\nGIF\nu\na\ncap"},
  };
  for (const Case& c : cases) EXPECT_EQ(gif_message_body(c.gif, c.caption), c.body);
}

TEST_F(MessageSendTest, TheCutCountsCharactersAndBlankTextSendsNothing) {
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  // Sets the signals directly, because typed text would already be cut by on_composer_input and
  // the cut made by the send would go untested. The has-text flag is set by hand so that the
  // button sends.
  const auto send_raw = [&](const std::string& text) {
    state().composer.composer_text.set(text);
    state().composer.composer_has_text.set(true);
    dom.settle();
    press_send(dom);
  };
  send_raw(" \n \n ");
  EXPECT_TRUE(shown().empty()) << "a blank composer without a GIF sends nothing";

  // The four blanks go first and 5,000 letters remain, of which the cap keeps 4,096.
  send_raw("  " + std::string(5000, 'a') + "  ");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown().back().text(), std::string(4096, 'a'));

  std::string two_byte;
  // Makes 8,192 bytes. A cap counted in bytes would keep only half of these characters.
  for (int i = 0; i < 4096; ++i) two_byte += "\u00e9";
  send_raw(two_byte);
  EXPECT_EQ(shown().back().text(), two_byte) << "4,096 characters of two bytes are kept whole";

  settle_sends(dom);
  state().composer.pending_gif.set(GifSelection{"t", "u", {}});
  dom.settle();
  note_baseline();  // the staged GIF's picture asks the page for a local copy
  // The pending GIF lowers the cap to 1,024, so 476 of these letters are dropped. The empty line
  // ahead of the caption in the body is the missing list of texts.
  send_raw(std::string(1500, 'c'));
  EXPECT_EQ(shown().back().text(), "[app-gif]\nt\nu\n\n" + std::string(1024, 'c'));
  settle_sends(dom);
}

// The own notes and Home hand a typed note to the view's note sender, which
// the shell fills with the self-note path: the note is kept and reaches the
// notes channel under the nonce of the record the view shows, as the note
// of the chat it was written in.
TEST_F(MessageSendTest, AnOwnNoteIsShownAndSentToTheNotesChannelByTheNoteSender) {
  struct Case {
    const char* chat;
    const char* kind;
  };
  // Both chats reach the same notes channel, and only the kind tells them apart there.
  for (const Case& c : {Case{"self", "self-note"}, Case{"home", "self-note-home"}}) {
    SCOPED_TRACE(c.chat);
    std::vector<SelfNote> handed;
    SendProps p = props(c.chat);
    // Takes the place of the shell: it records what the view hands over and then sends it by the
    // real note path.
    p.on_send_self_note = [&handed](SelfNote note) {
      handed.push_back(note);
      std::optional<std::string_view> reply;
      // The view points into note, which lives until the call below has returned.
      if (note.reply_text) reply = *note.reply_text;
      self_notes::post_self_note(note.text, reply, note.chat_id, note.nonce);
    };
    TestDom dom(SendProbe, p);
    note_baseline();
    const std::size_t before = accepted().size();
    // Only the reply's text is set, since a note carries that and no id of the target.
    state().composer.reply_target.set("Ann: earlier");
    send_text(dom, "remember milk");
    ASSERT_FALSE(shown().empty());
    const wire::ChatMessage& m = shown().back();
    EXPECT_EQ(m.text(), "remember milk");
    EXPECT_EQ(m.time(), "now");
    EXPECT_TRUE(m.is_outgoing() && m.is_delivered());
    EXPECT_EQ(m.reply_to(), "Ann: earlier");
    ASSERT_EQ(handed.size(), 1u);
    // The extra parentheses keep the macro from splitting the braced value at its commas. The
    // nonce has to be that of the shown record, or the note and its row could not be matched.
    EXPECT_EQ(handed[0], (SelfNote{"remember milk", "Ann: earlier", c.chat, m.client_nonce()}));
    EXPECT_EQ(self_notes::self_note_text_for(m.client_nonce()), "remember milk") << "kept as a note";

    ASSERT_TRUE(veltra::testing::run_until([&] { return accepted().size() == before + 1; },
                                           std::chrono::seconds(20)));
    const nlohmann::json sent = accepted().back();
    EXPECT_EQ(sent.at("channel_id"), chat_local::self_notes_chat_id().value());
    EXPECT_EQ(sent.at("body"), "remember milk");
    EXPECT_EQ(sent.at("client_nonce"), m.client_nonce());
    EXPECT_EQ(sent.at("kind"), c.kind);
    settle_sends(dom);
    // Counted again after all tasks have ended, so a second send through the ordinary task would
    // show up here.
    EXPECT_EQ(accepted().size(), before + 1) << "sent once, by the note sender only";
  }
}

TEST_F(MessageSendTest, TwoQuickSendsGetTwoIdsAndNoncesAndTakeWhatWasSentOutOfTheComposer) {
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  // Nothing settles between the two sends, so the second is made while the task of the first may
  // still be running.
  send_text(dom, "one");
  send_text(dom, " two\n");
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_NE(shown()[0].id(), shown()[1].id());
  EXPECT_NE(shown()[0].client_nonce(), shown()[1].client_nonce());
  EXPECT_EQ(shown()[0].client_nonce().size(), 32u);
  EXPECT_EQ(state().composer.composer_text.peek(), "");
  EXPECT_FALSE(state().composer.composer_has_text.peek());
  EXPECT_EQ(state().send_tick.peek(), 2u);
  EXPECT_EQ(state().send_started_ms.peek().size(), 2u);
  // The box loses the text it held at each press, blanks and all; what
  // was typed after a press stays in it (page/composer_clear_sent.js).
  std::vector<std::string> clears;
  // Other scripts run in the page too; those that clear a sent text are known by their opening
  // constant.
  for (const auto& script : dom.document().scripts()) {
    if (script->source().starts_with("const sent = ")) clears.push_back(script->source());
  }
  // The second script holds " two\n" with its blanks, although the message itself goes out
  // trimmed.
  EXPECT_EQ(clears, (std::vector<std::string>{clear_sent_script("one"), clear_sent_script(" two\n")}));

  settle_sends(dom);
  const nlohmann::json sent = accepted();
  ASSERT_EQ(sent.size(), 2u);
  // The two tasks race: the service may take them in either order.
  const std::set<std::string> sent_nonces{sent[0].at("client_nonce"), sent[1].at("client_nonce")};
  // Compared as sets, so either order of arrival passes, but a lost or doubled nonce does not.
  EXPECT_EQ(sent_nonces, (std::set<std::string>{shown()[0].client_nonce(), shown()[1].client_nonce()}));
  EXPECT_TRUE(shown()[0].has_server_message_id() && shown()[1].has_server_message_id());
}

TEST_F(MessageSendTest, SuccessStampsTheServerIdAndStoresTheList) {
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  send_text(dom, "hello there");
  ASSERT_EQ(shown().size(), 1u);
  settle_sends(dom);
  const nlohmann::json sent = accepted();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(shown()[0].server_message_id(), sent[0].at("message_id").get<std::int64_t>());
  const auto stored = chat_local::load_cached_chat_messages(kDm);
  ASSERT_TRUE(stored);
  // One entry, so the answer updated the optimistic record rather than adding a second one.
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ(stored->at(0).server_message_id(), shown()[0].server_message_id());
  EXPECT_EQ(stand_in().get_state("sent-messages").at("sends_by_nonce").at(shown()[0].client_nonce()), 1);
}

// A sent message's row shows the age of its send time, as a row from the
// server's history does, and still does when the chat is opened again after
// a start.
TEST_F(MessageSendTest, AnOwnMessageShowsItsSendTimeAlsoWhenOpenedAgain) {
  // The chat holds this one message: its row's age is the only one.
  const auto row_age = [](TestDom& dom, std::uint32_t id) {
    // A missing row and a row without an age give different texts, so a failure tells which of the
    // two it was.
    if (!dom.find_by_attribute("data-msg-id", std::to_string(id))) return std::string("(no row)");
    const auto age = dom.find_by_attribute("data-age", "1");
    return age ? dom.text(*age) : std::string("(no age)");
  };
  std::uint32_t id = 0;
  std::int64_t sent_at = 0;
  {
    // The inner scope ends the first view before the chat is opened again; id and time are kept
    // outside it for the comparison.
    TestDom dom(SendProbe, props(kDm));
    note_baseline();
    send_text(dom, "hello there");
    ASSERT_EQ(shown().size(), 1u);
    id = shown()[0].id();
    sent_at = shown()[0].sent_at_ts();
    // An unset time reads as 0, and the comparisons below would then prove nothing.
    ASSERT_GT(sent_at, 0);
    EXPECT_EQ(row_age(dom, id), device_time::format_time_ago(sent_at)) << "while the send runs";
    settle_sends(dom);
    EXPECT_EQ(row_age(dom, id), device_time::format_time_ago(sent_at)) << "once sent";
  }
  probed_state.reset();
  // This view has sent nothing, so its row can come only from the list the first one stored.
  TestDom again(SendProbe, props(kDm));
  EXPECT_EQ(row_age(again, id), device_time::format_time_ago(sent_at)) << "from the stored list";
}

TEST_F(MessageSendTest, AProvisionalDirectMessageMovesToItsRoom) {
  // Run with a new room and with one that already holds a message, where the two lists have to be
  // merged.
  for (const bool room_has_messages : {false, true}) {
    SCOPED_TRACE(room_has_messages ? "the room has stored messages" : "the room is new");
    api::SendPathServices services;
    // Replaces the lookup with one that treats any id as provisional and resolves it to kDm, so
    // the move happens during the send.
    services.is_resolvable_provisional_dm_id = [](std::string_view) { return true; };
    services.resolve_dm_channel = [](std::string) -> veltra::Task<std::expected<std::string, std::string>> {
      co_return std::string(kDm);
    };
    api::install_send_path_services(std::move(services));
    // The first pass leaves its message stored under the room, and the second would otherwise
    // start with it.
    chat_local::forget_chat_local(kDm);
    // Stored under id 1, a low local id that the message sent from the provisional chat may hold
    // as well.
    if (room_has_messages) chat_local::save_chat_messages_local(kDm, {stored_message(1, "from before", 77)});

    TestDom dom(SendProbe, props(kProvisional));
    note_baseline();
    EXPECT_EQ(state().chat_key.peek(), kProvisional);
    send_text(dom, "first words");
    settle_sends(dom);

    EXPECT_EQ(state().chat_key.peek(), kDm);
    // The list moves rather than being copied: nothing may stay under the provisional key.
    EXPECT_FALSE(chat_local::load_cached_chat_messages(kProvisional));
    const auto stored = chat_local::load_cached_chat_messages(kDm);
    ASSERT_TRUE(stored);
    std::vector<std::string> texts;
    for (const auto& m : shown()) texts.push_back(m.text());
    EXPECT_EQ(texts, room_has_messages ? (std::vector<std::string>{"from before", "first words"})
                                       : std::vector<std::string>{"first words"});
    EXPECT_EQ(stored->size(), shown().size());
    std::set<std::uint32_t> ids;
    // insert reports false for an id already in the set, so two messages sharing one fail here.
    for (const auto& m : shown()) EXPECT_TRUE(ids.insert(m.id()).second);
    // The last element of the ordered set is the highest id in use. The counter has to be above
    // it, or the next send would take an id that is already shown.
    EXPECT_GT(state().next_local_id.peek(), *ids.rbegin());
    EXPECT_TRUE(shown().back().has_server_message_id());
  }
}

TEST_F(MessageSendTest, TheAnswerFindsItsRecordByLocalIdAndNonceTogether) {
  TestDom dom(SendProbe, props(kDm));
  // After a move to the room another message holds the sent one's local id.
  wire::ChatMessage other = stored_message(5, "someone else's", 90);
  // Without a server id this looks like an unanswered send too, so only its nonce shows that it is
  // not the one being answered.
  other.clear_server_message_id();
  other.set_client_nonce(std::string(32, 'a'));
  wire::ChatMessage mine = stored_message(6, "mine", 0);
  mine.clear_server_message_id();
  mine.set_client_nonce(std::string(32, 'b'));
  // Id 5 has the wrong nonce and the right nonce has id 6, so no record matches the task's pair,
  // and neither answer below may change the list.
  state().messages.set(ChatMessageList{{other, mine}});
  conversation::SendTaskInput in{.reply_to = std::nullopt,
                                 .body = "mine",
                                 .nonce = std::string(32, 'b'),
                                 .chat_id = kDm,
                                 .local_id = 5,
                                 .conversation = state(),
                                 .on_mention_blocked = {}};
  // The answer is handed over directly and no request is made, which lets the test choose a pair
  // of id and nonce that no longer fits.
  conversation::settle_send(in, api::SentMessage{4242, kDm});
  dom.settle();
  EXPECT_FALSE(shown()[0].has_server_message_id()) << "another message's record was stamped";
  // A refusal of this kind removes its own record, so a match by local id alone would delete the
  // other message.
  conversation::settle_send(in, std::unexpected(api::SendChatError::of(api::SendChatError::Kind::Forbidden)));
  dom.settle();
  EXPECT_EQ(shown().size(), 2u) << "another message's record was removed";
  dom.advance(300);
}

TEST_F(MessageSendTest, AForbiddenSendIsRemovedAndAModerationNoticeShowsAgain) {
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  // Reply text, reply id and GIF are all staged, so that the clearing of each can be seen right
  // after the press.
  state().composer.reply_target.set("Eight: hi");
  state().composer.reply_target_id.set(ReplyTargetId{std::uint64_t{77}});
  state().composer.pending_gif.set(GifSelection{"t", "u", {}});
  dom.settle();
  note_baseline();  // the staged GIF's picture asks the page for a local copy
  // A plain refusal carries no sign of moderation: the message goes, and no notice may open.
  answer_forbidden({{"error", "forbidden"}});
  send_text(dom, "refused");
  // Cleared at once, whatever the answer.
  EXPECT_FALSE(state().composer.reply_target.peek());
  EXPECT_FALSE(state().composer.reply_target_id.peek());
  EXPECT_FALSE(state().composer.pending_gif.peek());
  settle_sends(dom);
  EXPECT_TRUE(shown().empty());
  // A missing list and an empty one both count as nothing stored.
  EXPECT_EQ(chat_local::load_cached_chat_messages(kDm).value_or(Messages{}).size(), 0u);
  EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  const auto request = stand_in().requests("chat_api", "/v1/messages");
  ASSERT_EQ(request.size(), 1u);

  // The single fault is used up, so this one is accepted and has to survive the next refusal.
  send_text(dom, "kept");
  settle_sends(dom);
  answer_forbidden({{"error", "moderated"}, {"is_banned", true}});
  send_text(dom, "refused again");
  settle_sends(dom);
  // Only the refused message went; the accepted one before it is untouched.
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text(), "kept");
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE.peek());
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());
}

TEST_F(MessageSendTest, ABlockedMentionIsRemovedAndItsTextComesBack) {
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  answer_forbidden({{"error", "mention_blocked"}, {"message", "Untag @ana."}});
  send_text(dom, "  hey @ana  ");
  settle_sends(dom);
  EXPECT_TRUE(shown().empty());
  // What comes back is the text as it was sent, without the blanks typed around it.
  EXPECT_EQ(state().composer.composer_text.peek(), "hey @ana");
  EXPECT_TRUE(state().composer.composer_has_text.peek());
  EXPECT_EQ(state().composer.mention_blocked.peek(), "Untag @ana.");
  // The newest script holds the quoted text, which shows that the page's box was written and not
  // only the signal.
  EXPECT_NE(dom.document().last()->source().find("\"hey @ana\""), std::string::npos);

  // A GIF's caption is not put back.
  state().composer.composer_text.set("");
  // Both signals still hold the first part's result and would hide what the second part does.
  state().composer.mention_blocked.set(std::nullopt);
  state().composer.pending_gif.set(GifSelection{"t", "u", {}});
  dom.settle();
  note_baseline();  // the staged GIF's picture asks the page for a local copy
  answer_forbidden({{"error", "mention_blocked"}});
  send_text(dom, "@ana look");
  settle_sends(dom);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(state().composer.composer_text.peek(), "");
  // The refusal still shows for a GIF, here even though the answer brought no message of its own.
  EXPECT_TRUE(state().composer.mention_blocked.peek());
}

// A copy of the list held elsewhere (a render, a store write) shares its
// storage: the refusal has to mark its own row in the view's fresh copy and
// leave the held one as it was.
TEST_F(MessageSendTest, ARefusalMarksItsOwnRowWhileAnotherCopySharesTheList) {
  stand_in().put_state(std::string("history/") + kDm, {{"rows", nlohmann::json::array()}});
  TestDom dom(SendProbe, props(kDm));
  wire::ChatMessage first = stored_message(1, "already here", 40);
  wire::ChatMessage pending = stored_message(2, "on its way", 0);
  pending.clear_server_message_id();
  pending.set_client_nonce("nonce-2");
  state().messages.set(ChatMessageList{Messages{first, pending}});
  // Taken before the refusal, as a render or a store write would hold it.
  const ChatMessageList held = state().messages.peek();

  conversation::SendTaskInput in;
  in.nonce = "nonce-2";
  in.chat_id = kDm;
  in.local_id = 2;
  in.conversation = state();
  // A muted member's message stays in the list with its reason, unlike the plain forbidden one,
  // whose record is removed.
  conversation::settle_send(in, std::unexpected(api::SendChatError::with_text(
                                    api::SendChatError::Kind::MemberMuted, "Muted for an hour.")));

  ASSERT_EQ(shown().size(), 2u);
  EXPECT_FALSE(shown()[0].has_send_failure());
  EXPECT_EQ(shown()[1].send_failure(), "Muted for an hour.");
  EXPECT_FALSE(held.items[0].has_send_failure());
  // A failure written into shared storage would appear in this copy as well.
  EXPECT_FALSE(held.items[1].has_send_failure()) << "the held copy is left as it was";
}

TEST_F(MessageSendTest, AFinalRefusalKeepsTheMessageAsNotSentWithItsReasonShownOnce) {
  // The chat's history on the server has no rows, so the page loaded at the end holds none of the
  // refused messages.
  stand_in().put_state(std::string("history/") + kDm, {{"rows", nlohmann::json::array()}});
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  struct Case {
    const char* what;
    int status;
    nlohmann::json body;
    std::string reason;
  };
  // The muted case shows the text sent by the server. The others bring none, so a fixed text is
  // expected, the last with the HTTP status in it.
  const Case cases[] = {
      {"muted", 403, {{"error", "member_muted"}, {"message", "Muted for an hour."}}, "Muted for an hour."},
      {"archived", 403, {{"error", "channel_archived"}}, "This channel is read-only (archived)."},
      {"too long (the send path shows it)", 400, {{"error", "body_too_long"}}, "Your message is too long."},
      {"any other final status", 404, nlohmann::json::object(),
       "The server refused this message (HTTP 404)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The refusal comes late enough that the copy below is taken before it.
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", c.status},
                          {"body", c.body},
                          {"delay_ms", 300},
                          {"count", 1}});
    // The case's name is also the message's text, which ties the last row to this pass.
    send_text(dom, c.what);
    settle_sends(dom);
    ASSERT_FALSE(shown().empty());
    const wire::ChatMessage& m = shown().back();
    EXPECT_EQ(m.text(), c.what);
    EXPECT_FALSE(m.is_delivered()) << "not shown as sent";
    EXPECT_FALSE(m.has_server_message_id());
    EXPECT_EQ(m.send_failure(), c.reason);
    EXPECT_FALSE(api::outbox_has(m.client_nonce())) << "nothing will resend it";
    const auto stored = chat_local::load_cached_chat_messages(kDm).value_or(Messages{});
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back().send_failure(), c.reason);
    // A reason can be toasted by the send path or by a script in the page. Both are counted into
    // one sum, so a reason shown by each of them would give 2.
    std::size_t shown_times = std::count(toasts_.begin(), toasts_.end(), c.reason);
    for (const auto& script : dom.document().scripts())
      shown_times += script->source().find(nlohmann::json(c.reason).dump()) != std::string::npos;
    EXPECT_EQ(shown_times, 1u) << "the reason is toasted once";
    EXPECT_TRUE(dom.find_by_attribute("data-send-failed", "1"));
  }

  // Minutes later the chat's newest page, complete and without them, keeps them.
  dom.advance(5 * 60'000);
  // Run to its end here, so the merge with the server's page is complete before the list is
  // counted.
  veltra::testing::run_task(conversation::load_chat_history_page(state(), kDm), std::chrono::seconds(20));
  dom.settle();
  // The four refused messages are unknown to the server and must not be taken for deleted ones.
  EXPECT_EQ(shown().size(), std::size(cases));
}

TEST_F(MessageSendTest, AHangKeepsTheOptimisticRecordAndItsSendGoesAgainASecondLater) {
  TestDom dom(SendProbe, props(kDm));
  note_baseline();
  // Only the first request hangs; the repeated one gets a normal answer.
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "hang"}, {"count", 1}});
  send_text(dom, "into the void");
  // Waits until the request has really arrived, so that the clock is not moved past the time-out
  // of a request still to be made.
  ASSERT_TRUE(veltra::testing::run_until([] { return requests() == 1; }, std::chrono::seconds(20)));
  veltra::testing::run_until_idle();
  dom.advance(15'000);  // past the request's time-out
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text(), "into the void");
  EXPECT_FALSE(shown()[0].has_server_message_id());
  // No answer is not a refusal: the record stays unmarked, and its nonce waits in the outbox to be
  // sent again.
  EXPECT_TRUE(api::outbox_has(shown()[0].client_nonce()));
  // It goes again by itself a second later, once.
  dom.advance(1000);
  settle_sends(dom);
  // The repeated send settles the same record and adds no second row.
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_FALSE(api::outbox_has(shown()[0].client_nonce()));
  // The hung request did not count as a send, and the repeat went out under the same nonce.
  EXPECT_EQ(stand_in().get_state("sent-messages").at("sends_by_nonce").at(shown()[0].client_nonce()), 1);
}

TEST_F(MessageSendTest, AViewClosedBeforeTheAnswerIsNotReadAndTheStoreIsSettled) {
  struct Case {
    const char* what;
    std::optional<nlohmann::json> refusal;
  };
  // An empty refusal means the message is accepted, only late. The blocked mention also covers the
  // callback that would put the text back into a composer that is gone.
  const Case cases[] = {{"accepted", std::nullopt},
                        {"forbidden", nlohmann::json{{"error", "forbidden"}}},
                        {"blocked mention", nlohmann::json{{"error", "mention_blocked"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass uses the same chat, so what the one before it stored is removed first.
    chat_local::forget_chat_local(kDm);
    host_props = props(kDm);
    note_baseline();  // before the view's own tasks, which go with it
    TestDom dom(Host);
    // The answer comes after the view is gone.
    nlohmann::json fault{{"path", "/v1/messages"}, {"delay_ms", 1000}, {"count", 1}};
    // A refusal replaces the answer with a 403, while the delay action lets the normal answer
    // through a second later.
    if (c.refusal) {
      fault["status"] = 403;
      fault["body"] = *c.refusal;
    } else {
      fault["action"] = "delay";
    }
    stand_in().add_fault(fault);
    send_text(dom, "sent then left");
    ASSERT_EQ(shown().size(), 1u);
    // Copied now, because shown() reads the view's own state and that ends when the view closes.
    const std::string nonce = shown()[0].client_nonce();
    // What the view stores of its list, then the user leaves.
    chat_local::save_chat_messages_local(kDm, shown());
    // The store holds the record without a server id at this point, so the late answer has to
    // correct it there.
    view_shown.set(false);
    dom.settle();
    settle_sends(dom);
    const Messages stored = chat_local::load_cached_chat_messages(kDm).value_or(Messages{});
    if (c.refusal) {
      // The refused record is taken out of the store even though no view is left to show the
      // change.
      EXPECT_TRUE(stored.empty());
    } else {
      const nlohmann::json sent = accepted();
      ASSERT_EQ(sent.size(), 1u);
      ASSERT_EQ(stored.size(), 1u);
      EXPECT_EQ(stored[0].client_nonce(), nonce);
      // The stored record got its server id from the task alone, with no view open.
      EXPECT_EQ(stored[0].server_message_id(), sent[0].at("message_id").get<std::int64_t>());
    }
    stand_in().reset();
  }
}

}  // namespace
}  // namespace tavik::chat_view
