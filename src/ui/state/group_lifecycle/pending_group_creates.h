#pragma once
// Groups created on this device whose POST /v1/groups has not succeeded
// yet, kept under "app.chat.pending_local_group_creates" so the next start
// retries them. The create dialog writes the group's row and its mark; a
// successful create clears the mark. Main thread only.

#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"

namespace tavik::group_lifecycle {

inline constexpr std::string_view kPendingGroupCreatesKey = "app.chat.pending_local_group_creates";

using PendingGroupIds = std::set<std::string, std::less<>>;

// Absent or undecodable reads as empty.
PendingGroupIds load_pending_local_group_creates();
// Writes the set sorted.
void save_pending_local_group_creates(const PendingGroupIds& ids);

inline app_client_store::StoredSignal<PendingGroupIds> PENDING_LOCAL_GROUP_CREATES{
    load_pending_local_group_creates, save_pending_local_group_creates};

// The marks that are canonical group ids (trimmed); others are never retried.
PendingGroupIds pending_group_create_ids();

// Removes the trimmed id and saves, only when it was marked.
void clear_pending_group_create(std::string_view group_id);

}  // namespace tavik::group_lifecycle
