#pragma once
// Pages of a channel's stored messages: the history pager (older than a
// message id) and the gap fill (newer than one). Every failure yields none;
// callers keep what they have. A channel refused with a 4xx answer is not
// asked again for 8000 ms. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::api {

struct HistoryPage {
  std::optional<std::int64_t> next_cursor;
  std::vector<wire::MessageRow> rows;  // in server order
  std::vector<std::int64_t> message_ids;
};

struct GroupAccessDenial {
  std::string error;
  std::string message;
  bool operator==(const GroupAccessDenial&) const = default;
};

namespace detail {
inline std::map<std::string, GroupAccessDenial> no_denials() { return {}; }
}  // namespace detail

// Channel id -> why the server refuses its group ("group_restricted",
// "group_muted", "group_deleted", "group_region_blocked"). Cleared for a
// channel by its next successful fetch. In memory only.
inline veltra::GlobalSignal<std::map<std::string, GroupAccessDenial>> GROUP_ACCESS_DENIALS{
    detail::no_denials};

inline constexpr const char* kGroupInaccessibleText = "This group is no longer accessible.";

// GET /v1/messages?channel_id=…[&limit=…][&before=…]: rows older than
// `before` when given. Also settles call lines of the page: open calls older
// than 7800 s are rewritten closed in the stored list, finished ones are
// forgotten and the newest open group call is announced.
veltra::Task<std::optional<HistoryPage>> fetch_chat_history(std::string channel_id,
                                                            std::optional<std::uint32_t> limit,
                                                            std::optional<std::int64_t> before);

// GET /v1/messages?channel_id=…&after=…[&limit=…]: rows newer than `after`.
veltra::Task<std::optional<HistoryPage>> fetch_chat_after(std::string channel_id, std::int64_t after,
                                                          std::optional<std::uint32_t> limit);

}  // namespace tavik::api
