#pragma once
// What the screens start for a group: creating it with its default channel
// (and the retry of such creations at the next start), joining by link,
// leaving, disbanding and adding a member. Each request's answer is adopted
// or merged here before the caller sees it. Main thread only.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/groups_api/group_create.h"
#include "src/ui/groups_api/group_link_join.h"
#include "src/ui/groups_api/group_update.h"
#include "veltra/task.h"

namespace tavik::group_lifecycle {

inline constexpr std::string_view kDefaultChannelName = "general";
inline constexpr std::string_view kDefaultChannelCategory = "Channels";

inline constexpr std::string_view kLeaveUnresolvedText =
    "Couldn't resolve your membership — reopen the group and try again.";
inline constexpr std::string_view kLeaveFailedText = "Couldn't leave the group. Please try again.";
inline constexpr std::string_view kLeftText = "You left the group.";
inline constexpr std::string_view kDisbandFailedText = "Couldn't disband the group. Please try again.";
inline constexpr std::string_view kDisbandedText = "Group disbanded.";
inline constexpr std::string_view kCreatedText = "Group created — find it in your Chats.";
inline constexpr std::string_view kCreateFailedText =
    "Couldn't create the group on the service — it is tried again at the next start.";

// POST /v1/groups; the created group is adopted before it is returned.
veltra::Task<std::expected<groups_api::GroupRecord, api::ApiError>> create_and_adopt_group(
    groups_api::NewGroupFields fields);

// POST /v1/group-links/{code}/join; the joined group is adopted before it is
// returned.
veltra::Task<std::expected<groups_api::GroupRecord, groups_api::JoinGroupLinkError>> join_group_by_link(
    std::string code);

// The create dialog's task, after it wrote the group's row and pending mark:
// the create (not searchable, no terms), then the default channel "general"
// in "Channels". Toasts say whether the service took the group; a failed
// create is logged and leaves row and mark for the next start's retry.
veltra::Task<void> create_group_with_default_channel(groups_api::NewGroupFields fields);

// At the start of a session: each row of USER_GROUPS whose id is a pending
// create, in list order and one at a time, is created again; a created group
// gets back the members this device knows (the accounts of its MEMBER_ROLES
// keys, without the user, sorted and distinct) and then its default
// channel, quietly. A failed create skips the row and keeps its mark.
veltra::Task<void> retry_pending_group_creates();

// "created_at" of a retried row: RFC 3339 in UTC; none when the seconds are
// no date.
std::optional<std::string> rfc3339_of_unix_seconds(std::int64_t seconds);

// Leaves the group: removes the user, then unsubscribes, forgets the group,
// says so and runs `done`. Toasts tell an unknown account or a failure.
veltra::Task<void> leave_group(std::string group_id, std::function<void()> done);

// Disbands the group: then unsubscribes, forgets it, says so and runs
// `done`; a failure is told.
veltra::Task<void> disband_group(std::string group_id, std::function<void()> done);

// Adds the account: a failure or a cooldown is told with the member's
// display name; an added member refreshes the first members page, records
// the member's roles (keeping those stored) and pushes the group's
// configuration.
veltra::Task<void> add_group_member_task(std::string group_id, std::string account_id,
                                         std::string display_name);

// What the group events start: the server's list reconciled, a group's
// first members page.
veltra::Task<void> refresh_my_groups_task();
veltra::Task<void> refresh_group_members_task(std::string group_id);

}  // namespace tavik::group_lifecycle
