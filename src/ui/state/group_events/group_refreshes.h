#pragma once
// The refreshes of one group that a reconnect starts for the open group, and
// the local forgetting of a group the user was removed from. Main thread
// only.
//
// apply_group_config_snapshot is the group configuration's own apply;
// forgetting a group and its members' first page are the group lifecycle's.
// The channel-access refresh is group_config_sync's.

#include <string>

#include "veltra/task.h"
#include "wire/proto/group_frames.pb.h"

namespace tavik::group_events {

void refresh_member_roles(const std::string& group_id, bool force);
void apply_group_config_snapshot(const std::string& group_id, const wire::GroupConfigSnapshot& snapshot);
void forget_group_locally(const std::string& group_id);

// The group's members; true when they were read. Callers here ignore them.
veltra::Task<bool> list_group_members(std::string group_id);

}  // namespace tavik::group_events
