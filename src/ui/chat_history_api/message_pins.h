#pragma once
// The pins of a channel: reading them, the pin and unpin requests, and the
// pin task that runs a request and recovers the local state when the server
// refuses it. Main thread only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::api {

// Why a pin write failed: the status of a refusal, or none when nothing
// came back (signed out, transport failure).
struct PinFailure {
  std::optional<std::uint16_t> status;
};

// GET /v1/messages/pins?channel_id=…: the pinned message ids; none on any
// failure.
veltra::Task<std::optional<std::set<std::int64_t>>> list_pins(std::string channel_id);

// POST /v1/messages/pin and /v1/messages/unpin.
veltra::Task<std::optional<PinFailure>> pin_message(std::string channel_id, std::int64_t message_id);
veltra::Task<std::optional<PinFailure>> unpin_message(std::string channel_id, std::int64_t message_id);

// The optimistic local change the chat view makes before the pin task.
void set_pin_override(std::string_view chat_id, std::int64_t message_id, bool pin);

// Sends the pin or unpin. On failure the chat's pinned set is replaced by the
// server's pins, or the override is reverted when they cannot be read, and a
// toast tells the user.
veltra::Task<void> run_pin_task(std::string chat_id, std::int64_t message_id, bool pin);

}  // namespace tavik::api
