#pragma once
// The text of a queued message as the chat shows it meanwhile: the
// self-note record for "self-notes-room", else the message with the client
// nonce in the chat's stored list. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::api {

inline constexpr std::string_view kSelfNotesRoom = "self-notes-room";

// Replaces the text of the first message of the chat with that nonce.
void set_local_message_body(std::string_view chat_id, std::string_view nonce, std::string_view text);

std::optional<std::string> local_message_text(std::string_view chat_id, std::string_view nonce);
// Writes the text where local_message_text reads it.
void write_local_message_text(std::string_view chat_id, std::string_view nonce, std::string_view text);

// Marks a message refused for good: never delivered, no server id, and the
// refusal's text, which its row shows as "not sent — {reason}".
void mark_send_failure(wire::ChatMessage& message, std::string_view reason);

// The same for the unsent message of the chat's stored list with that
// nonce; false when the list holds none.
bool mark_local_send_failure(std::string_view chat_id, std::string_view nonce, std::string_view reason);

// A send that no pass makes again by itself: its row says why, in the chat's
// stored list and in its open view (SendPathServices::mark_send_refused).
void mark_unsent_message(std::string_view chat_id, std::string_view nonce, std::string_view reason);

}  // namespace tavik::api
