#pragma once
// Forgetting a group on this device once the user is no longer in it.
// Main thread only.

#include <string_view>

namespace tavik::group_lifecycle {

// With the trimmed id (a blank one does nothing): the group's preview; its
// channels' messages and read marks, and every message list and last-seen
// mark stored under the group's id and ":"; its in-memory state (the
// server's set, searchability, search entries, cached record, members, their
// count, cursor and paging mark, the realtime messages of its channels),
// its pending-create mark and its adoption; then its row, photo, terms,
// link slug, landing, owner, member roles and powers, its channels' access
// and its channel list, each map saved.
void forget_group_locally(std::string_view group_id);

}  // namespace tavik::group_lifecycle
