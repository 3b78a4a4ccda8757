#pragma once
// The pins of a channel: reading them and the pin and unpin requests (they
// write no pinned set; the pin sync applies them); and deleting a message. Main thread only.

#include <cstdint>
#include <expected>
#include <set>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// GET /v1/messages/pins?channel_id=…: the pinned message ids.
veltra::Task<std::expected<std::set<std::int64_t>, ApiError>> list_pins(std::string channel_id);

// POST /v1/messages/pin and /v1/messages/unpin.
veltra::Task<std::expected<void, ApiError>> pin_message(std::string channel_id, std::int64_t message_id);
veltra::Task<std::expected<void, ApiError>> unpin_message(std::string channel_id, std::int64_t message_id);

// POST /v1/messages/{id}/delete with the channel: deletes the message for
// everybody. A refusal of a message that must stay is Forbidden.
veltra::Task<std::expected<void, ApiError>> delete_message(std::string channel_id, std::int64_t message_id);

}  // namespace tavik::api
