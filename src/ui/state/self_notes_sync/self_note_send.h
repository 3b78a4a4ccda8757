#pragma once
// Posting a note: kept locally first, then sent to the notes chat. A note
// the server does not take stays unsent for the next sync_self_notes.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/send_chat_error.h"
#include "veltra/task.h"

namespace tavik::self_notes {

// The gateway takes no longer body; a longer note is never sent.
inline constexpr std::size_t kSelfNoteBodyCap = 65'536;

// Ignores a blank text. Appends the note with the given nonce (else a new
// one), the reply's server id looked up by its text, saves, schedules the
// user-state push and sends the note in the background.
void post_self_note(std::string_view text, std::optional<std::string_view> reply_to, std::string_view origin,
                    std::optional<std::string_view> nonce);

// Sends one note to the notes chat. Signed out: nothing. Over the body cap:
// a warning, and the note stays local. Sent: the note takes the server id.
veltra::Task<void> send_self_note(std::string text, std::string nonce, std::string origin,
                                  std::optional<std::int64_t> reply_server_id);

// The error as the warnings show it: its kind, and its text or status.
std::string describe_send_error(const api::SendChatError& error);

}  // namespace tavik::self_notes
