#pragma once
// The follow-ups of direct chats new to this device (their peers' rooms
// resolved, then their first history pages loaded), run in the order queued,
// at most kDmFollowUpsInFlight at a time and one start every
// kDmFollowUpSpacingMs, from a queue of at most kDmFollowUpsWaitingMax: a
// listing of thousands of chats sends a few requests a second, and the
// chats past the queue's room load when a view opens them. A chat's first
// page stays owed in the store (kDmHistoryOwedKey, at most kDmOwedPagesMax
// chats, so each change rewrites a short record) until the service has
// answered for it: a run cut short (the window closed, the network gone)
// leaves the rest for resume_owed_dm_history at the next start. The running
// follow-ups belong to the account: sign-out ends them. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/dm_channels_api/merge_received_dm_channels.h"

namespace tavik::dm_channels_api {

inline constexpr std::size_t kDmFollowUpsInFlight = 2;
inline constexpr std::int64_t kDmFollowUpSpacingMs = 250;
// The chats one merge of a server listing follows up in the background
// (merge_received_dm_channels.h): its newest.
inline constexpr std::size_t kDmBackgroundFollowUps = 32;
inline constexpr std::size_t kDmFollowUpsWaitingMax = 4 * kDmBackgroundFollowUps;
inline constexpr std::size_t kDmOwedPagesMax = 2 * kDmBackgroundFollowUps;

// The chat ids whose first history page is still owed (StringListValue).
inline constexpr std::string_view kDmHistoryOwedKey = "app.chat.dm_history_owed";

// Queues the follow-ups after those already queued, while the queue has
// room, and records each load_history chat as owed, while the owed record
// has room. `own` is the signed-in account the pages are
// read for (none: read when each page arrives). A chat already queued for
// its page is not queued twice.
void queue_dm_follow_ups(std::vector<DmFollowUp> follow_ups, std::optional<std::string> own);

// Queues the first page of every owed chat not queued yet, in the order
// they were owed.
void resume_owed_dm_history();

struct DmFollowUpProgress {
  std::size_t waiting = 0;
  std::size_t running = 0;
  std::size_t most_running = 0;  // the most that ran at once since the account's start
  std::size_t finished = 0;
};
DmFollowUpProgress dm_follow_up_progress();

}  // namespace tavik::dm_channels_api
