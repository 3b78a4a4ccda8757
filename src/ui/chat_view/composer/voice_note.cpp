/*
 * Records a voice note and sends it through the outbox. After an optional PIN prompt, a session
 * task waits for the recorder and overlay, shows the note in the chat at once, keeps its bytes in
 * the page's staging store, then queues an outbox entry and drains the outbox. One client nonce
 * ties together the chat record, the stored bytes and the queued entry. The task can outlive the
 * chat view, so it works on its own copy of the context.
 */
#include "src/ui/chat_view/composer/voice_note.h"

#include <fmt/format.h>

#include <algorithm>
#include <expected>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "src/models/base64.h"
#include "src/models/clock.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/media_upload/staging_db.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/latch.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/voice_recorder.h"

namespace tavik::chat_view {

// The extern is needed: a const at namespace scope otherwise has internal linkage and could not
// refer to a definition in another source file.
extern const std::string_view kVoiceNoteOverlayScript;
extern const std::string_view kVoiceRawStoreScript;

namespace {

constexpr std::string_view kSelfNotesRoom = "self-notes-room";

bool is_own_notes(std::string_view chat_id) { return chat_id == "home" || chat_id == "self"; }

// Stops `recording` and waits for the note or why there is none.
veltra::Task<std::expected<veltra::RecordedVoice, std::string>> finish_recording(
    veltra::VoiceRecording& recording) {
  // The result and the latch are shared with the callback, so both stay valid if this coroutine is
  // destroyed before the recorder answers. The result is preset to an error until then.
  auto note = std::make_shared<std::expected<veltra::RecordedVoice, std::string>>(
      std::unexpected(std::string(veltra::kRecorderUnavailable)));
  auto done = std::make_shared<veltra::Latch>();
  recording.finish([note, done](std::expected<veltra::RecordedVoice, std::string> answer) {
    *note = std::move(answer);
    // Set after the result is stored, since the waiting coroutine reads the result as soon as it
    // resumes.
    done->set();
  });
  co_await done->wait();
  co_return std::move(*note);
}

// Records one note with the device's recorder while the page shows the
// recording overlay. Answers as the page's recorder would: the note as a
// data URL; "" when cancelled or nothing was recorded; "ERR:" and why no
// note could be made ("mic_denied", "recorder_unavailable").
veltra::Task<std::string> record_voice() {
  veltra::VoiceRecorder* recorder = veltra::VoiceRecorderInstallation::current();
  if (recorder == nullptr) co_return fmt::format("ERR:{}", veltra::kRecorderUnavailable);
  auto recording = recorder->start();
  if (!recording) co_return "ERR:" + recording.error();
  // Until Stop, the recording is thrown away with this frame (Cancel, a
  // closed channel, the task ended).
  std::shared_ptr<veltra::ScriptEvaluator> overlay =
      veltra::evaluate(fmt::format("{}\nveltra.send(await voiceNoteOverlay());", kVoiceNoteOverlayScript));
  const auto tapped = co_await overlay->recv();
  // A closed channel and any answer other than "stop" count as a cancel, and the empty answer
  // makes the caller end without a toast.
  if (!tapped || *tapped != "stop") co_return std::string();
  const auto note = co_await finish_recording(**recording);
  if (!note) {
    veltra::log::logger("voice")->warn("the voice note was not recorded: {}", note.error());
    co_return "ERR:" + note.error();
  }
  if (note->bytes.empty()) co_return std::string();
  co_return fmt::format("data:{};base64,{}", note->mime_type, models::encode_base64_standard(note->bytes));
}

// "ok", or why the bytes were not kept (without the page's "ERR:").
veltra::Task<std::string> store_raw_in_page(std::string nonce, std::string data_url) {
  // The script waits for its request, so the data URL travels as a JSON message and is never
  // spliced into the script source.
  std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(
      fmt::format("{}\n{}\nconst request = await veltra.recv();\nveltra.send(await storeVoiceRaw(request));",
                  media_upload::staging_db_script(), kVoiceRawStoreScript));
  if (auto sent = script->send(nlohmann::json{{"id", nonce}, {"dataUrl", std::move(data_url)}}); !sent) {
    co_return "eval_channel_closed: " + sent.error().message;
  }
  const auto answer = co_await script->recv();
  if (!answer) co_return "eval_channel_closed: " + answer.error().message;
  if (!answer->is_string()) co_return std::string("response_parse_failed: the answer is not a text");
  std::string text = answer->get<std::string>();
  if (text == "ok") co_return text;
  // The caller puts its own failure text in front, so the page's prefix is dropped: "ERR:full"
  // becomes "full".
  if (text.starts_with("ERR:")) text.erase(0, 4);
  co_return text;
}

// The task's record: in the open view or, once the view is gone, in the
// chat's stored list; the own notes keep the note in the self-note record
// alone. The conversation writes it either way.
struct VoiceRecord {
  std::string chat_id;
  std::string nonce;
  conversation::Conversation state;

  // An empty chat id tells the conversation there is no stored list to write. For other chats the
  // view points into chat_id, so it must not outlive this record.
  std::string_view stored_chat() const { return is_own_notes(chat_id) ? std::string_view() : chat_id; }

  // The send starts once the recording is uploaded.
  void append(wire::ChatMessage record) const {
    conversation::append_outgoing(state, stored_chat(), std::move(record), models::now_unix_ms(), false);
  }
  void remove() const { conversation::remove_outgoing(state, stored_chat(), nonce); }
  // Rewrites the record's text and stores the list it lives in.
  void set_text(const std::string& text) const {
    conversation::set_outgoing_texts(state, stored_chat(), {{nonce, text}});
  }
};

}  // namespace

std::int64_t voice_byte_size(std::string_view data_url) {
  const std::size_t comma = data_url.find(',');
  if (comma == std::string_view::npos) return 0;
  // Four base64 characters carry three bytes, so 4,000 characters after the comma give 3,000.
  // Padding is counted as data, which can put the result up to two bytes high; that is enough for
  // a size label.
  return static_cast<std::int64_t>(data_url.size() - comma - 1) * 3 / 4;
}

// Units are steps of 1,024: 1,023 gives "1023 B" and 1,536 gives "1.5 KB".
std::string voice_size_label(std::int64_t bytes) {
  if (bytes < 1024) return fmt::format("{} B", bytes);
  if (bytes < 1024 * 1024) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024.0);
  return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

// Parameters are cut off, so "data:audio/ogg;codecs=opus;base64,..." gives "audio/ogg". A missing
// prefix or an empty type falls back to "audio/webm".
std::string voice_mime_type(std::string_view data_url) {
  constexpr std::string_view kData = "data:";
  if (!data_url.starts_with(kData)) return "audio/webm";
  const std::string_view rest = data_url.substr(kData.size());
  const std::string_view type = rest.substr(0, rest.find_first_of(";,"));
  return type.empty() ? std::string("audio/webm") : std::string(type);
}

void confirm_and_record_voice(const VoiceNoteContext& c) {
  if (!c.posting_open) return;
  if (pin_gate::pin_gate_applies(pin_gate::OCD_GATE_SIGNALS.send_voice)) {
    // The prompt may be answered after this call returns, so the action holds a copy of the
    // context.
    pin_gate::request_pin_prompt(
        {"Send voice message?", "Send", pin_gate::TakeOnceAction([c] { start_voice_note_task(c); })});
    return;
  }
  start_voice_note_task(c);
}

void start_voice_note_task(const VoiceNoteContext& c) { identity::spawn_for_session(voice_note_task(c)); }

// Takes the context by value so that it lives in the coroutine frame across the waits; a reference
// could dangle at the first one.
veltra::Task<void> voice_note_task(VoiceNoteContext c) {
  const std::string answer = co_await record_voice();
  if (answer.starts_with("ERR:")) {
    toast::show_toast(answer == "ERR:mic_denied" ? kMicDeniedText : kVoiceUnavailableText);
    co_return;
  }
  if (answer.empty()) co_return;

  const conversation::Conversation& s = c.conversation;
  // The view may have closed during the recording. Its chat key is read just while alive,
  // otherwise the chat id captured at the tap is used.
  VoiceRecord record{.chat_id = s.chat_key.alive() ? s.chat_key.peek() : c.chat_id,
                     .nonce = api::new_client_nonce(),
                     .state = s};
  // Until the bytes are stored, the line holds the whole data URL; the short marker replaces it
  // afterwards.
  wire::ChatMessage optimistic = conversation::local_chat_line(0, fmt::format("[voice:{}]", answer));
  optimistic.set_client_nonce(record.nonce);
  record.append(std::move(optimistic));

  const std::string mime = voice_mime_type(answer);
  const std::string size = voice_size_label(voice_byte_size(answer));
  // Must succeed before anything is queued, because the outbox entry names the nonce and does not
  // contain the audio. On failure the line shown above is taken back.
  const std::string saved = co_await store_raw_in_page(record.nonce, answer);
  if (saved != "ok") {
    toast::show_toast(fmt::format("{}{}", kVoiceFailedPrefix, saved));
    record.remove();
    co_return;
  }

  // For nonce N and a 1,536-byte webm note this reads "[pending-media:N|audio/webm|Voice
  // message|1.5 KB]".
  const std::string marker = fmt::format("[pending-media:{}|{}|Voice message|{}]", record.nonce, mime, size);
  record.set_text(marker);
  if (is_own_notes(record.chat_id)) {
    self_notes::add_self_note_record(marker, record.chat_id, record.nonce);
    // Own notes are queued under one shared room, so the origin records whether the note came from
    // "home" or "self".
    queue_pending_voice(record.nonce, kSelfNotesRoom, self_notes::self_note_origin(record.chat_id));
  } else {
    queue_pending_voice(record.nonce, record.chat_id, std::nullopt);
  }
  co_await api::drain_outbox();
}

void queue_pending_voice(std::string_view nonce, std::string_view chat_id,
                         std::optional<std::string_view> origin) {
  store::OutboxEntry entry;
  entry.set_nonce(std::string(nonce));
  entry.set_channel_id(std::string(chat_id));
  entry.set_body(fmt::format("{}{}|]", api::kPendingVoiceMarker, nonce));
  // Kind stays unset for ordinary chats, which pass no origin.
  if (origin) entry.set_kind(std::string(*origin));
  entry.set_queued_at_ms(models::now_unix_ms());
  api::outbox_add(std::move(entry));
}

}  // namespace tavik::chat_view
