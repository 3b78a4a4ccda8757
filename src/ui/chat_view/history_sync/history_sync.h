#pragma once
// A channel's history pages applied: the peer's read mark, the call lines of
// a page and why the server refuses a group. Main thread only.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>

#include "src/ui/chat_history_api/chat_history.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::history_sync {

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

// fetch_chat_history, then: the peer's read mark raised, call lines of the
// page settled (open calls older than 7800 s rewritten closed in the stored
// list, finished ones forgotten, the newest open group call announced), a
// group denial kept or cleared, "lobby_age_unverified" raised.
veltra::Task<std::expected<api::HistoryPage, api::HistoryFailure>> sync_chat_history(
    std::string channel_id, std::optional<std::uint32_t> limit, std::optional<std::int64_t> before);

// Keeps the group denial a refused history fetch of the channel carries, as
// sync_chat_history does; any other failure changes nothing. For fetches
// made elsewhere (the group bootstrap at start).
void note_group_refusal(const std::string& channel_id, const api::HistoryFailure& failure);

// fetch_chat_after, then the same without the call lines and the group
// denials (a refused gap fill keeps the denial as it is).
veltra::Task<std::expected<api::HistoryPage, api::HistoryFailure>> sync_chat_after(
    std::string channel_id, std::int64_t after, std::optional<std::uint32_t> limit);

}  // namespace tavik::history_sync
