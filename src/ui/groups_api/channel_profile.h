#pragma once
// Renaming a group and changing its description, as the group card commits
// them: a local write of the user's stored group row, which the user-state
// push then carries to the server. Only a member holding "Manage channels"
// may write; anyone else's commit changes nothing. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::groups_api {

// Writes the given texts into the `name` and `bio` of the group's row in
// USER_GROUPS where they differ, saves the rows and schedules the user-state
// push (the rows are saved and the push scheduled only when a text changed).
// Returns whether the commit was applied: false, and nothing changes, when no
// account is signed in, when the account lacks "Manage channels" in the
// group, or when the user has no row for the group. The caller puts its
// stored text back on false, so an unsaved edit never looks saved.
bool update_channel_profile(std::string_view group_id, std::optional<std::string> name,
                            std::optional<std::string> bio);

// The unguarded write of update_channel_profile, once the power is known to
// be held: false when the user has no row for the group.
bool write_channel_profile(std::string_view group_id, const std::optional<std::string>& name,
                           const std::optional<std::string>& bio);

// The user-state push as these writes reach it; the wiring root installs it
// (user_state_sync::schedule_user_state_push). Empty: nothing is pushed.
void install_channel_profile_push(std::function<void()> schedule_user_state_push);

}  // namespace tavik::groups_api
