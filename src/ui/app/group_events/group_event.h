#pragma once
// One realtime group event, as the group state receives it. Main thread only.
//
// A configuration change is applied to the group's configuration state; the
// entry point only records that the other kinds came: applying them to the
// group records, members, roles and channel access belongs to the group
// state, which is not built yet.

#include <string>
#include <variant>

#include "wire/proto/group_frames.pb.h"

namespace tavik::group_events {

using GroupEventFields = std::variant<wire::GroupConfigChange, wire::GroupChanged, wire::MemberJoined,
                                      wire::MemberRemoved, wire::ChannelAccessChange, wire::ChannelChange,
                                      wire::GroupRoleDefinitionChange, wire::RoleChange>;

struct GroupEvent {
  std::string kind;  // "group_config_change", "group_changed", "member_joined", ...
  std::string group_id;
  GroupEventFields fields;  // the arm as it came
};

void apply_group_event(const GroupEvent& event);

}  // namespace tavik::group_events
