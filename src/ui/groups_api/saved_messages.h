#pragma once
// The user's saved messages (GET /v1/me/saved). Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::groups_api {

// One saved message; the sender's account and name are not kept.
struct SavedMessageSummary {
  std::string channel_id;
  std::string body;
  std::string source_name;
  std::string source_handle;
  std::int64_t message_id = 0;
  std::int64_t saved_at_ms = 0;
  std::int64_t created_at_ms = 0;
  bool is_group = false;
  bool operator==(const SavedMessageSummary&) const = default;
};

// In the answer's order; none on any failure.
veltra::Task<std::expected<std::vector<SavedMessageSummary>, api::ApiError>> fetch_saved_messages();

// POST /v1/me/saved: a SavedMessage carrying only the message id and its
// channel (the server stamps the rest).
veltra::Task<std::expected<void, api::ApiError>> save_message(std::string channel_id,
                                                              std::int64_t message_id);

// DELETE /v1/me/saved/{id}: success only when the answer decodes as an
// OkResponse (whatever its flag says).
veltra::Task<std::expected<void, api::ApiError>> unsave_message(std::int64_t message_id);

}  // namespace tavik::groups_api
