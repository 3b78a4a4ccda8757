#pragma once
// The pure parts of a message row: the ids a row is looked up by, the shape
// it takes and the texts of its status slot. Tested by tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_row {

// The chat a message belongs to: its trimmed source chat unless that is
// empty, "home" or "self"; else the trimmed chat id, where an empty, "home"
// or "self" id stands for the own notes (`own_notes_id`). Signed out (no own
// notes id) that last case gives the source chat as it stands when there is
// one, else the chat id as it stands.
std::string effective_chat_id(const wire::ChatMessage& message, std::string_view chat_id,
                              const std::optional<std::string>& own_notes_id);

// The message's id in the censorship map: its server id, else its source
// id; none without either.
std::optional<std::int64_t> censor_message_id(const wire::ChatMessage& message);

// The number a row names a message by: server id, else source id, else the
// local id.
std::int64_t message_number(const wire::ChatMessage& message);

// The key a revealed blocked row is remembered by: the chat id as the row
// gets it, and the server id, else the local id.
std::pair<std::string, std::int64_t> revealed_key(const wire::ChatMessage& message, std::string_view chat_id);

// The trimmed text is the service's censorship sentence.
bool is_censorship_sentence(std::string_view text);

enum class RowShape { Censored, Blocked, SystemPill, Full };

struct ShapeInputs {
  bool censored = false;        // the censorship entry's flag, else the message's flag or sentence
  bool blocked_sender = false;  // incoming, from an account blocked either way
  bool revealed = false;
  bool system = false;           // the text starts with the audit marker
  bool system_row_flag = false;  // a Home entry built from a stored audit event
};

// Censored, then blocked (unless revealed), then the system pill (only with
// the system-row flag), else the full row.
RowShape row_shape(const ShapeInputs& in);

// A reason for a short label: more than 48 characters give the first 47 and
// "…".
std::string cut_reason(std::string_view reason);

// The label of a message (or an upload) still waiting in the outbox, and its
// tooltip: "🕐 waiting — " and the cut last error, else "🕐 waiting for
// connection".
struct WaitingLabel {
  std::string text;
  std::string title;
  bool operator==(const WaitingLabel&) const = default;
};
WaitingLabel waiting_label(const std::optional<std::string>& last_error);

// The delivery states of an outgoing message.
enum class Delivery { Sent = 0, Delivered = 1, Read = 2 };

// "sent", "delivered" or "read"; "self" in the own notes whatever the state.
std::string_view status_text(Delivery delivery, bool self_chat);

}  // namespace tavik::chat_view::message_row
