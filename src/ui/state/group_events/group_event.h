#pragma once
// One realtime group event and what it changes. Main thread only.
//
// The realtime dispatcher turns each group frame into a GroupEvent
// (group_event_of) and hands it to handle_group_event, which updates the
// local group state in a fixed order, starts the server refreshes the event
// calls for and bumps the refresh tick, so that the chat list and the open
// chat show the change without being reopened:
//   1. "group_config_change" with a snapshot: the group's configuration.
//   2. "group_changed": the photo (in memory; the next group-list save stores
//      it), searchability (its channel access refreshed when accepted), the
//      group-link flag and the name of the cached record and the stored row.
//   3. "channel_change" with a channel: the cached channel list gets it (the
//      record of the same channel_uuid replaced, else appended).
//   4. "channel_access_change", "member_joined", "group_changed" and
//      "channel_change" with op "create" or "delete": the channel list read
//      again, the channel access too except for "group_changed".
//   5. "member_joined" and "group_changed" (even without a group id): the
//      user's group list read again.
//   6. "member_joined"/"member_removed": the members read again;
//      "role_change": the channel list and the member roles read again at
//      once; an epoch of at least 1 raises the group's preview revision (kept
//      at the stored one when that is higher) and subscribes the group with a
//      sync request; a "member_joined" for a group the loaded list does not
//      hold, with no epoch, subscribes it too.
//   7. always: the refresh tick.
// Steps 1 to 6 need a group id, except 5.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "wire/proto/channel_record.pb.h"
#include "wire/proto/group_frames.pb.h"

namespace tavik::group_events {

struct GroupEvent {
  std::string kind;  // "group_config_change", "group_changed", "member_joined", ...
  std::string group_id;
  std::string op;  // "channel_change": "create", "delete" or another
  std::optional<std::string> photo_url;
  std::optional<std::string> name;
  std::optional<wire::ChannelRecord> channel;
  std::optional<wire::GroupConfigSnapshot> snapshot;
  std::optional<bool> searchable;
  bool search_backfill_pending = false;
  std::int64_t searchability_revision = 0;
  std::optional<bool> group_link_enabled;
  // Read for "group_changed", "channel_access_change", "role_change" and
  // "group_role_definition_change"; 0 for the other kinds.
  std::int64_t preview_authorization_epoch = 0;
};

GroupEvent group_event_of(const wire::GroupConfigChange& frame);
GroupEvent group_event_of(const wire::GroupChanged& frame);
GroupEvent group_event_of(const wire::MemberJoined& frame);
GroupEvent group_event_of(const wire::MemberRemoved& frame);
GroupEvent group_event_of(const wire::ChannelAccessChange& frame);
GroupEvent group_event_of(const wire::ChannelChange& frame);
GroupEvent group_event_of(const wire::GroupRoleDefinitionChange& frame);
GroupEvent group_event_of(const wire::RoleChange& frame);

// The refreshes and frames an event starts; the defaults start the real
// ones in the background.
struct GroupEventRefreshes {
  std::function<void(std::string_view group_id)> refresh_channel_access;
  std::function<void(std::string group_id)> refresh_channel_list;
  std::function<void()> refresh_my_groups;
  std::function<void(std::string group_id)> refresh_members;
  // "role_change": the channel list and the member roles, forced.
  std::function<void(std::string_view group_id)> refresh_channels_and_roles;
  std::function<void(std::string_view group_id)> subscribe_group;
  std::function<void()> refresh_tick;
};

GroupEventRefreshes default_group_event_refreshes();

void handle_group_event(const GroupEvent& event);
void handle_group_event(const GroupEvent& event, const GroupEventRefreshes& refreshes);

}  // namespace tavik::group_events
