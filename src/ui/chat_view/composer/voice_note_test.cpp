// Voice notes from the composer's round button, with a fake device recorder
// and the page's overlay and raw store played by scripted answers: the
// refusals, the optimistic record, the pending marker and outbox entry, the
// own notes, a failed raw save, the size labels, and a view closed while the
// note is being made.
#include "src/ui/chat_view/composer/voice_note.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/chat_view/composer/testing/composer_probe.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "veltra/testing/fake_voice_recorder.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

using nlohmann::json;
using testing::probed_composer;
using veltra::testing::FakeScript;
using veltra::testing::TestDom;
using Messages = std::vector<wire::ChatMessage>;

constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid8";
// The fake microphone's note: 12 bytes of WebM.
constexpr const char* kNoteBytes = "\x1a\x45\xdf\xa3webmnote";
// 12 bytes make 16 base64 characters without padding, so voice_byte_size's estimate, 16 * 3 / 4 =
// 12, is exact here and the markers below say "12 B".
constexpr const char* kNote = "data:audio/webm;base64,GkXfo3dlYm1ub3Rl";

testing::ComposerProbeProps props(std::string chat_id) {
  testing::ComposerProbeProps p;
  p.chat_id = std::move(chat_id);
  p.title = "Eight";
  return p;
}

// The view can be closed while the test goes on.
testing::ComposerProbeProps host_props;
veltra::Signal<bool> view_shown;
// Hands its own signal out through view_shown on each render. Setting that to false makes the next
// render empty, which unmounts the composer while the TestDom lives on.
veltra::Element Host() {
  auto shown = veltra::use_signal(true);
  view_shown = shown;
  if (!shown.read()) return veltra::empty();
  return veltra::component(testing::ComposerProbe, host_props);
}

// This and is_raw_store tell the page's scripts apart by the call in their source, so the text
// here has to follow the scripts' wording; otherwise page_answers leaves the script without its
// answer.
bool is_overlay(const FakeScript& s) { return s.source().find("voiceNoteOverlay()") != std::string::npos; }
bool is_raw_store(const FakeScript& s) {
  return s.source().find("storeVoiceRaw(request)") != std::string::npos;
}

// The fixture adds a fake recorder to the send path's set-up. Its tests share one shape: build the
// dom, note the task baseline, script the page, tap, wait for the detached task, then look at the
// view, the stored list and the outbox.
class VoiceNoteTest : public api::SendPathTest {
 protected:
  void SetUp() override {
    api::SendPathTest::SetUp();
    mic.emplace();
    mic->note = veltra::RecordedVoice{"audio/webm", kNoteBytes};
  }
  // Undone in the reverse of SetUp: the probe and the recorder go while the base fixture's state
  // still stands.
  void TearDown() override {
    testing::reset_composer_probe();
    mic.reset();
    api::SendPathTest::TearDown();
  }

  // The page answers the overlay with `tapped` ("stop", or "" for Cancel)
  // and the raw store with `saved` (none: the raw store's channel closes
  // without an answer).
  static void page_answers(TestDom& dom, std::string tapped, std::optional<std::string> saved) {
    // Both answers are captured by value, because the handler runs on later evaluations, when
    // page_answers has returned.
    dom.document().on_evaluate([tapped, saved](FakeScript& s) {
      if (is_overlay(s)) s.page_send(tapped);
      if (is_raw_store(s)) {
        if (saved) {
          s.page_send(*saved);
        } else {
          s.page_drop();
        }
      }
    });
  }
  static void tap_voice(TestDom& dom) {
    dom.click(*dom.find_by_attribute("data-app-test", "composer-action-button"));
  }
  // The recording task is detached, so settling the dom alone does not wait for it. Up to five
  // rounds wait for the task count to fall to the baseline and advance the dom by 300 ms for
  // timers the task may sit on. Nothing is asserted here: a task that never ends shows up only in
  // the caller's own expectations.
  static void settle_tasks(TestDom& dom) {
    for (int round = 0; round < 5; ++round) {
      veltra::testing::run_until([] { return veltra::testing::live_task_count() <= baseline_tasks; },
                                 std::chrono::milliseconds(300));
      dom.advance(300);
    }
    dom.settle();
  }
  // Has to run before the tap, or the recording task would count as part of the baseline and
  // settle_tasks would not wait for it. The count is static and outlives a test, so each test that
  // settles takes it afresh.
  static void note_baseline() { baseline_tasks = veltra::testing::live_task_count(); }
  static inline std::size_t baseline_tasks = 0;

  std::optional<veltra::testing::FakeVoiceRecorder> mic;

  static const Messages& shown() { return probed_composer->conversation.messages.peek().items; }
  static Messages stored(const std::string& chat_id) {
    return chat_local::load_cached_chat_messages(chat_id).value_or(Messages{});
  }
  // Counts over the scripts of this dom's document, so a test that builds a TestDom per case
  // starts each case from zero.
  static std::size_t scripts_where(TestDom& dom, bool (*which)(const FakeScript&)) {
    std::size_t count = 0;
    for (const auto& s : dom.document().scripts()) count += which(*s) ? 1 : 0;
    return count;
  }
  // Looks for the text as a JSON string, quotes included. The closing quote makes the match exact:
  // a toast that goes on after `text` does not count, which is why the failed save below searches
  // for a bare prefix instead.
  static bool toasted(TestDom& dom, std::string_view text) {
    for (const auto& script : dom.document().scripts()) {
      if (script->source().find(json(std::string(text)).dump()) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(VoiceNoteTest, SizeLabelsAndTypes) {
  // The two lengths sit on either side of the unit change: 1364 * 3 / 4 = 1023 stays in bytes,
  // 1368 * 3 / 4 = 1026 is the first whole group of four past 1024 and prints as 1.0 KB.
  const std::string base64_1364 = "data:audio/mp4;base64," + std::string(1364, 'A');
  const std::string base64_1368 = "data:audio/mp4;base64," + std::string(1368, 'A');
  EXPECT_EQ(voice_size_label(voice_byte_size(base64_1364)), "1023 B");
  EXPECT_EQ(voice_size_label(voice_byte_size(base64_1368)), "1.0 KB");
  EXPECT_EQ(voice_byte_size("data:audio/mp4;base64"), 0);
  EXPECT_EQ(voice_size_label(0), "0 B");
  EXPECT_EQ(voice_size_label(1536 * 1024), "1.5 MB");

  // A type ends at ";" or ",", whichever comes first, so codec parameters are dropped. The last
  // two, a data URL without a type and a text that is no data URL, fall back to audio/webm.
  const std::pair<const char*, const char*> types[] = {
      {"data:audio/mp4;base64,AA", "audio/mp4"}, {"data:audio/webm;codecs=opus;base64,AA", "audio/webm"},
      {"data:audio/ogg,AA", "audio/ogg"},        {"data:;base64,AA", "audio/webm"},
      {"blob:veltra://x", "audio/webm"},
  };
  for (const auto& [url, type] : types) EXPECT_EQ(voice_mime_type(url), type) << url;
}

TEST_F(VoiceNoteTest, QueuePendingVoiceKeepsTheFirstEntryOfANonceAndItsOrigin) {
  queue_pending_voice("abc", "chat-a", "self-note");
  queue_pending_voice("def", "chat-a", std::nullopt);
  // Repeats the first nonce with another chat and no origin, so a replaced or merged entry would
  // show in the channel or the kind checked below.
  queue_pending_voice("abc", "chat-b", std::nullopt);
  const auto& entries = api::OUTBOX.peek().entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].nonce(), "abc");
  EXPECT_EQ(entries[0].channel_id(), "chat-a") << "the repeat is dropped";
  EXPECT_EQ(entries[0].body(), "[pending-voice:abc|]");
  EXPECT_EQ(entries[0].kind(), "self-note");
  EXPECT_GT(entries[0].queued_at_ms(), 0);
  EXPECT_EQ(entries[1].nonce(), "def");
  // An absent origin leaves the kind unset, not set to an empty text.
  EXPECT_FALSE(entries[1].has_kind());
  EXPECT_EQ(api::load_outbox().size(), 2u) << "saved";
}

TEST_F(VoiceNoteTest, RecorderRefusalsToastAndRecordNothing) {
  constexpr const char* kMic =
      "Couldn't access your microphone \u2014 check microphone permission in Settings.";
  constexpr const char* kUnavailable = "Voice recording isn't available on this device.";
  struct Case {
    const char* name;
    bool installed;
    // An empty optional lets the recording start; an empty text is a start that failed without
    // naming a reason, and is told as unavailable.
    std::optional<std::string> start_error;
    std::expected<veltra::RecordedVoice, std::string> note;
    const char* tapped;
    // Null where the flow ends silently: nothing recorded, or cancelled by the user.
    const char* toast;
    // The overlay comes up only after the recorder has started, so a refusal at the start shows
    // none, while a failure at the end has already shown it.
    bool overlay;
  };
  const veltra::RecordedVoice nothing{"audio/webm", ""};
  const veltra::RecordedVoice some{"audio/webm", kNoteBytes};
  const Case cases[] = {
      {"no recorder on this device", false, std::nullopt, some, "stop", kUnavailable, false},
      {"microphone refused", true, "mic_denied", some, "stop", kMic, false},
      {"no encoder", true, "recorder_unavailable", some, "stop", kUnavailable, false},
      {"an unnamed failure", true, "", some, "stop", kUnavailable, false},
      {"the recording failed", true, std::nullopt, std::unexpected("recorder_unavailable"), "stop",
       kUnavailable, true},
      {"nothing recorded", true, std::nullopt, nothing, "stop", nullptr, true},
      {"cancelled", true, std::nullopt, some, "", nullptr, true},
  };
  for (const Case& c : cases) {
    // Also takes away the recorder SetUp made, which is what gives the first case a device without
    // one.
    mic.reset();
    if (c.installed) {
      mic.emplace();
      mic->start_error = c.start_error;
      mic->note = c.note;
    }
    TestDom dom(testing::ComposerProbe, props(kDm));
    note_baseline();
    // The raw store would answer "ok" if it were asked, so the count of zero below means the note
    // never got that far.
    page_answers(dom, c.tapped, "ok");
    tap_voice(dom);
    settle_tasks(dom);
    EXPECT_EQ(scripts_where(dom, is_overlay), c.overlay ? 1u : 0u) << c.name;
    EXPECT_EQ(scripts_where(dom, is_raw_store), 0u) << c.name;
    EXPECT_TRUE(shown().empty()) << c.name;
    EXPECT_EQ(api::outbox_len(), 0u);
    if (c.toast) EXPECT_TRUE(toasted(dom, c.toast)) << c.name;
    if (!c.toast) {
      EXPECT_FALSE(toasted(dom, kMic)) << c.name;
      EXPECT_FALSE(toasted(dom, kUnavailable)) << c.name;
    }
    if (mic) EXPECT_EQ(mic->open, 0) << c.name << ": the microphone is released";
  }
}

TEST_F(VoiceNoteTest, CancelThrowsTheRecordingAwayAndStopFinishesIt) {
  for (const std::string tapped : {"", "stop"}) {
    mic.reset();
    mic.emplace();
    mic->note = veltra::RecordedVoice{"audio/webm", kNoteBytes};
    TestDom dom(testing::ComposerProbe, props(kDm));
    note_baseline();
    // The overlay gets no answer here, so the recording stays open until the test sends the tap
    // itself and can look at the recorder in between.
    dom.document().on_evaluate([](FakeScript& s) {
      if (is_raw_store(s)) s.page_send("ok");
    });
    tap_voice(dom);
    dom.settle();
    std::shared_ptr<FakeScript> overlay;
    for (const auto& s : dom.document().scripts()) {
      if (is_overlay(*s)) overlay = s;
    }
    ASSERT_TRUE(overlay);
    EXPECT_EQ(mic->starts, 1);
    EXPECT_EQ(mic->open, 1) << "recording while the overlay shows";
    overlay->page_send(tapped);
    settle_tasks(dom);
    EXPECT_EQ(mic->open, 0);
    // Cancel releases the microphone without finishing, so no bytes are produced; Stop finishes
    // exactly once.
    EXPECT_EQ(mic->finishes, tapped == "stop" ? 1 : 0);
    EXPECT_EQ(shown().size(), tapped == "stop" ? 1u : 0u);
  }
}

TEST_F(VoiceNoteTest, ASavedNoteWaitsInTheOutboxUnderItsNonce) {
  TestDom dom(testing::ComposerProbe, props(kDm));
  note_baseline();
  page_answers(dom, "stop", "ok");
  tap_voice(dom);
  settle_tasks(dom);

  ASSERT_EQ(shown().size(), 1u);
  const wire::ChatMessage& note = shown()[0];
  const std::string nonce = note.client_nonce();
  ASSERT_EQ(nonce.size(), 32u);
  // The marker's parts are nonce, type, name and size. The nonce ties together the shown record,
  // the stored bytes and the outbox entry, all checked below.
  EXPECT_EQ(note.text(), "[pending-media:" + nonce + "|audio/webm|Voice message|12 B]");
  EXPECT_TRUE(note.is_outgoing());
  EXPECT_FALSE(note.has_server_message_id());
  ASSERT_EQ(stored(kDm).size(), 1u);
  EXPECT_EQ(stored(kDm)[0].text(), note.text());

  // The raw store got the note's nonce and its data URL.
  for (const auto& s : dom.document().scripts()) {
    if (!is_raw_store(*s)) continue;
    ASSERT_EQ(s->received().size(), 1u);
    // The parentheses around the JSON keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(s->received()[0], (json{{"id", nonce}, {"dataUrl", kNote}}));
  }
  const auto entry = api::outbox_entry(nonce);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->body(), "[pending-voice:" + nonce + "|]");
  EXPECT_EQ(entry->channel_id(), kDm);
  EXPECT_EQ(entry->kind(), "");
}

TEST_F(VoiceNoteTest, AFailedRawSaveRemovesTheRecord) {
  struct Case {
    std::optional<std::string> saved;
    std::string toast_prefix;
  };
  // The first two are refusals the page reports: the toast shows what follows "ERR:". In the third
  // the channel closes without an answer, and the toast's tail is left open because only its
  // beginning is fixed.
  const Case cases[] = {
      {"ERR:idb_put", "Voice note failed: idb_put"},
      {"ERR:QuotaExceededError", "Voice note failed: QuotaExceededError"},
      {std::nullopt, "Voice note failed: eval_channel_closed: "},
  };
  for (const Case& c : cases) {
    TestDom dom(testing::ComposerProbe, props(kDm));
    note_baseline();
    page_answers(dom, "stop", c.saved);
    tap_voice(dom);
    settle_tasks(dom);
    EXPECT_TRUE(shown().empty()) << c.toast_prefix;
    EXPECT_TRUE(stored(kDm).empty());
    // No entry may be queued for a note whose bytes were not saved, since the outbox would have
    // nothing to upload.
    EXPECT_EQ(api::outbox_len(), 0u);
    bool shown_toast = false;
    for (const auto& s : dom.document().scripts()) {
      shown_toast |= s->source().find(c.toast_prefix) != std::string::npos;
    }
    EXPECT_TRUE(shown_toast) << c.toast_prefix;
  }
}

TEST_F(VoiceNoteTest, InTheOwnNotesTheSelfNoteCarriesTheMarker) {
  for (const std::string chat : {"home", "self"}) {
    TestDom dom(testing::ComposerProbe, props(chat));
    note_baseline();
    page_answers(dom, "stop", "ok");
    tap_voice(dom);
    settle_tasks(dom);
    ASSERT_EQ(shown().size(), 1u) << chat;
    const std::string nonce = shown()[0].client_nonce();
    const std::string marker = "[pending-media:" + nonce + "|audio/webm|Voice message|12 B]";
    EXPECT_EQ(self_notes::self_note_text_for(nonce), marker);
    EXPECT_TRUE(stored(chat).empty()) << "the own notes' stored list is not written here";
    const auto entry = api::outbox_entry(nonce);
    ASSERT_TRUE(entry);
    // Both views queue into the one notes room; only the kind tells a note made on Home from one
    // made in the notes.
    EXPECT_EQ(entry->channel_id(), "self-notes-room");
    EXPECT_EQ(entry->kind(), chat == "home" ? "self-note-home" : "self-note");
  }
}

TEST_F(VoiceNoteTest, ThePinGateAsksFirstAndAClosedComposerRecordsNothing) {
  pin_gate::OCD_GATE_SIGNALS.send_voice.set(true);
  pin_gate::OCD_PIN_HASH.set("stored-hash");
  TestDom dom(testing::ComposerProbe, props(kDm));
  note_baseline();
  page_answers(dom, "stop", "ok");
  tap_voice(dom);
  // A copy, so its action can still run after the pending prompt is cleared below.
  const auto prompt = pin_gate::PENDING_PIN_PROMPT.peek();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Send voice message?");
  EXPECT_EQ(prompt->confirm_label, "Send");
  EXPECT_EQ(scripts_where(dom, is_overlay), 0u);
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
  prompt->action.run_once();
  settle_tasks(dom);
  EXPECT_EQ(shown().size(), 1u);

  // Posting closed at render time: the callback does nothing.
  confirm_and_record_voice(
      {.chat_id = kDm, .posting_open = false, .conversation = probed_composer->conversation});
  settle_tasks(dom);
  // Still the one overlay of the confirmed recording: the call with posting closed added none.
  EXPECT_EQ(scripts_where(dom, is_overlay), 1u);
}

TEST_F(VoiceNoteTest, AViewClosedWhileRecordingLeavesTheNoteInTheStoredList) {
  // Set before the dom is built, because Host reads it while rendering.
  host_props = props(kDm);
  note_baseline();
  TestDom dom(Host);
  std::shared_ptr<FakeScript> overlay;
  dom.document().on_evaluate([](FakeScript& s) {
    if (is_raw_store(s)) s.page_send("ok");
  });
  tap_voice(dom);
  for (const auto& s : dom.document().scripts()) {
    if (is_overlay(*s)) overlay = s;
  }
  ASSERT_TRUE(overlay);
  // The view goes while the overlay still waits for its tap, so the whole second half of the task,
  // from Stop to the outbox entry, runs without a composer.
  view_shown.set(false);
  dom.settle();
  overlay->page_send("stop");
  settle_tasks(dom);

  const Messages list = stored(kDm);
  ASSERT_EQ(list.size(), 1u);
  const std::string nonce = list[0].client_nonce();
  EXPECT_EQ(list[0].text(), "[pending-media:" + nonce + "|audio/webm|Voice message|12 B]");
  ASSERT_TRUE(api::outbox_entry(nonce));
}

}  // namespace
}  // namespace tavik::chat_view
