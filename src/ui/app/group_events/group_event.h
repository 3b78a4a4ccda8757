#pragma once
// One realtime group event, as the group state receives it. Main thread only.
//
// The entry point only records that the event came: applying it to the group
// records, members, roles and channel access belongs to the group state,
// which is not built yet.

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
