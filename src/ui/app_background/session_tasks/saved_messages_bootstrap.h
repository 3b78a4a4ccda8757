#pragma once
// The user's saved messages as this device last fetched them. Neither is
// stored; both start empty and sign-out empties them. Main thread only.

#include <cstdint>
#include <set>
#include <vector>

#include "src/ui/groups_api/saved_messages.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::session_tasks {

// The server message ids of the saved messages.
inline veltra::GlobalSignal<std::set<std::int64_t>> SAVED_MESSAGE_IDS{
    [] { return std::set<std::int64_t>{}; }};
// The saved messages in the server's order.
inline veltra::GlobalSignal<std::vector<groups_api::SavedMessageSummary>> SAVED_MESSAGES{
    [] { return std::vector<groups_api::SavedMessageSummary>{}; }};

// One fetch of the saved messages. On success replaces SAVED_MESSAGE_IDS,
// then SAVED_MESSAGES, with the answer; on failure changes nothing.
veltra::Task<void> saved_messages_bootstrap_task();

}  // namespace tavik::session_tasks
