#pragma once
// The user's saved messages as this device last fetched them. Neither is
// stored; both start empty and sign-out empties them. Main thread only.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "src/ui/groups_api/saved_messages.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::user_content {

// The server message ids of the saved messages.
inline veltra::GlobalSignal<std::set<std::int64_t>> SAVED_MESSAGE_IDS{
    [] { return std::set<std::int64_t>{}; }};
// The saved messages in the server's order.
inline veltra::GlobalSignal<std::vector<groups_api::SavedMessageSummary>> SAVED_MESSAGES{
    [] { return std::vector<groups_api::SavedMessageSummary>{}; }};

// A fetched saved list replaces both.
inline void apply_saved_messages(std::vector<groups_api::SavedMessageSummary> saved) {
  std::set<std::int64_t> ids;
  for (const auto& message : saved) ids.insert(message.message_id);
  SAVED_MESSAGE_IDS.set(std::move(ids));
  SAVED_MESSAGES.set(std::move(saved));
}

}  // namespace tavik::user_content
