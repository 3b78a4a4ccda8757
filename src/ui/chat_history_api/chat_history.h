#pragma once
// Pages of a channel's stored messages: the history pager (older than a
// message id) and the gap fill (newer than one). A channel refused with a 4xx
// answer is not asked again for 8000 ms. These requests write only that
// pause and the response gate's notice state; the history sync applies a
// page (read marks, call lines, group denials). Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::api {

struct HistoryPage {
  std::optional<std::int64_t> next_cursor;
  std::vector<wire::MessageRow> rows;  // in server order
  std::vector<std::int64_t> message_ids;
  std::optional<std::int64_t> peer_read_through_message_id;
};

// Why no page came. `code` and `message` are the refusal body's "error" and
// "message" members (a 403 or 404; empty when absent or not text).
struct HistoryFailure {
  ApiError error;
  bool paused = false;  // not sent: refused with a 4xx less than 8000 ms ago
  std::string code;
  std::string message;
};

// The page an answer body decoded as ListMessagesResponse makes: its rows
// in server order and their ids.
HistoryPage history_page_of(wire::ListMessagesResponse&& response);

// GET /v1/messages?channel_id=…[&limit=…][&before=…]: rows older than
// `before` when given.
veltra::Task<std::expected<HistoryPage, HistoryFailure>> fetch_chat_history(
    std::string channel_id, std::optional<std::uint32_t> limit, std::optional<std::int64_t> before);

// GET /v1/messages?channel_id=…&after=…[&limit=…]: rows newer than `after`.
veltra::Task<std::expected<HistoryPage, HistoryFailure>> fetch_chat_after(std::string channel_id,
                                                                          std::int64_t after,
                                                                          std::optional<std::uint32_t> limit);

}  // namespace tavik::api
