#pragma once
// Telling the service that the user reacted to a message, or took the
// reaction back. The local change is the caller's and stays whatever the
// service answers. Main thread only.

#include <cstdint>
#include <expected>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// Both send the JSON body {chat_id, message_snowflake, emoji}.
// POST /v1/me/reactions.
veltra::Task<std::expected<void, ApiError>> send_reaction_add(std::string chat_id, std::uint64_t message_id,
                                                              std::string emoji);
// DELETE /v1/me/reactions.
veltra::Task<std::expected<void, ApiError>> send_reaction_remove(std::string chat_id,
                                                                 std::uint64_t message_id, std::string emoji);

}  // namespace tavik::api
