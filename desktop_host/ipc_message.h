#pragma once
// The messages the page posts to the host through window.ipc.postMessage:
// the envelope {method, params} and the query traffic records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavik::desktop_host {

struct IpcMessage {
  std::string method;
  nlohmann::json params;  // any JSON value, null included
  bool operator==(const IpcMessage&) const = default;
};

// One JSON object with a string "method" and a "params" member; other keys
// are ignored. Anything else, trailing text included, is none.
std::optional<IpcMessage> parse_ipc_message(std::string_view text);

// What happened to an evaluated script: its result, its error, a value it
// sent, or the page dropping its channel.
struct QueryResultData {
  enum class Kind { Return, ReturnError, Send, Drop };
  Kind kind = Kind::Return;
  nlohmann::json data;  // null for Drop and for a Return without data
  bool operator==(const QueryResultData&) const = default;
};

struct QueryResult {
  std::uint64_t id = 0;
  QueryResultData data;
  bool operator==(const QueryResult&) const = default;
};

// The params of a "query" message: {"id", "data"} or the array [id, data].
// The id must be an unsigned integer (no fraction, no sign).
std::optional<QueryResult> parse_query_result(const nlohmann::json& params);

}  // namespace tavik::desktop_host
