/*
 * Edits the name and description in the user's own group row and asks for a user-state push when
 * something changed. update_channel_profile checks the account's power and hands over to
 * write_channel_profile, which checks nothing but that the row exists. The push goes through a
 * replaceable function, so this code does not depend on the sync code.
 */
#include "src/ui/groups_api/channel_profile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/hook_registry.h"

namespace tavik::groups_api {

namespace {

// Process-wide, like the wiring root's other installations: not reset at sign-out.
std::function<void()>& user_state_push() {
  // Built on first use, so an installer that runs during static initialization still finds it
  // ready.
  static std::function<void()> push;
  return push;
}

}  // namespace

bool update_channel_profile(std::string_view group_id, std::optional<std::string> name,
                            std::optional<std::string> bio) {
  const std::optional<std::string> account = identity::signed_in_account_id();
  if (!account || !member_has_power_in_group(*account, group_id, kManageChannelsPower)) return false;
  return write_channel_profile(group_id, name, bio);
}

bool write_channel_profile(std::string_view group_id, const std::optional<std::string>& name,
                           const std::optional<std::string>& bio) {
  // The edits go into a copy, so the early returns below leave both the signal and the store as
  // they were.
  std::vector<wire::UserGroupRecord> rows = USER_GROUPS.peek();
  auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id);
  if (row == rows.end()) return false;
  bool changed = false;
  if (name && row->name() != *name) {
    row->set_name(*name);
    changed = true;
  }
  // An absent text keeps the old one, while a present but empty one clears it: nullopt keeps "Cat
  // people", "" erases it.
  if (bio && row->bio() != *bio) {
    row->set_bio(*bio);
    changed = true;
  }
  // Still true, because false tells the caller to put its stored text back.
  if (!changed) return true;
  // Saving comes first because the next line moves the rows away.
  save_user_groups(rows);
  USER_GROUPS.set(std::move(rows));
  if (user_state_push()) user_state_push()();
  return true;
}

void install_channel_profile_push(std::function<void()> schedule_user_state_push) {
  user_state_push() = std::move(schedule_user_state_push);
}

VELTRA_REGISTER_HOOK(channel_profile_user_state_push, user_state_push());

}  // namespace tavik::groups_api
