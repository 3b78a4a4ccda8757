#pragma once
// How the server's group records land on this device: the local group
// list, the record cache, the searchability state, the photo, terms and link
// slug maps, and the history of a group the list did not hold yet. Main
// thread only.

#include <vector>

#include "src/ui/groups_api/group_update.h"

namespace tavik::group_lifecycle {

// In this order: a local searchability newer than a record's replaces the
// record's; search entries and the pending and report state follow the
// records; each record is cached and its owner recorded; each record
// refreshes its USER_GROUPS row or appends one (a false searchable is not
// applied while the group's switch is pending; a record's bio fills only a
// row without one); photos, terms and link slugs are written (an empty slug removes
// the group's); and each group the list did not hold has its channels and
// recent history fetched, one group at a time.
void merge_server_groups(std::vector<groups_api::GroupRecord> records);

// A group the server has just created or joined for the user: its pending
// mark is cleared, it counts as one of the user's groups (a group list
// requested before now cannot remove it), its events are subscribed and its
// record merged.
void adopt_created_group(const groups_api::GroupRecord& record);

// The user's groups as the realtime channel's Ready frame lists them: each
// counts as one of the user's groups and is merged; nothing is removed.
void merge_listed_groups(std::vector<groups_api::GroupRecord> records);

}  // namespace tavik::group_lifecycle
