#pragma once
// Voice notes from the composer's round button (shown while the composer is
// empty): tap to record with the device's recorder (the installed
// veltra::VoiceRecorder) under the page's recording overlay, tap Stop to
// send, 60 s at most. The note shows at once as an optimistic record, its
// bytes wait in the page's attachment staging store, and the outbox entry
// hands it to the media outbox, which uploads and sends it. The task runs detached and outlives
// the view: once the view is gone it writes the chat's stored list instead.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/composer/composer.h"
#include "veltra/task.h"

namespace tavik::chat_view {

inline constexpr std::string_view kMicDeniedText =
    "Couldn't access your microphone \u2014 check microphone permission in Settings.";
inline constexpr std::string_view kVoiceUnavailableText = "Voice recording isn't available on this device.";
inline constexpr std::string_view kVoiceFailedPrefix = "Voice note failed: ";

// Spawns the recording and send detached; returns at once.
void start_voice_note_task(const VoiceNoteContext& context);

veltra::Task<void> voice_note_task(VoiceNoteContext context);

// The outbox entry of a voice note whose bytes wait in the page; an entry
// with the same nonce already queued stays as it is.
void queue_pending_voice(std::string_view nonce, std::string_view chat_id,
                         std::optional<std::string_view> origin);

// The bytes a data URL carries, estimated from its length: the characters
// after the first "," times 3 / 4, rounded down; 0 without ",".
std::int64_t voice_byte_size(std::string_view data_url);

// "{n} B" below 1024, "{:.1f} KB" below 1 MiB, else "{:.1f} MB".
std::string voice_size_label(std::int64_t bytes);

// The data URL's type up to its first ";" or ","; "audio/webm" for a text
// that is not a data URL or names no type.
std::string voice_mime_type(std::string_view data_url);

}  // namespace tavik::chat_view
