#pragma once
// The follow-ups of direct chats new to this device (their peers' rooms
// resolved, then their first history pages loaded), run in the order queued
// and at most kDmFollowUpsInFlight at a time, so that the first sign-in of
// an account with a thousand chats does not open a thousand requests at
// once. A chat's first page stays owed in the store (kDmHistoryOwedKey)
// until the service has answered for it: a run cut short (the window closed,
// the network gone) leaves the rest for resume_owed_dm_history at the next
// start. The running follow-ups belong to the account: sign-out ends them.
// Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/dm_channels_api/merge_received_dm_channels.h"

namespace tavik::dm_channels_api {

inline constexpr std::size_t kDmFollowUpsInFlight = 8;

// The chat ids whose first history page is still owed (StringListValue).
inline constexpr std::string_view kDmHistoryOwedKey = "app.chat.dm_history_owed";

// Queues the follow-ups after those already queued and records each
// load_history chat as owed. `own` is the signed-in account the pages are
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
