/*
 * Changes the user's stored row for a group and, for edits made on this device, sets off the
 * pushes that tell others. Each change is made on a copy of the rows, which is saved and then put
 * back into the signal only when something differs. The two set_local functions stop there,
 * sharing one helper, while save_group_profile goes on to the pushes and the request.
 */
#include "src/ui/state/group_config_sync/group_profile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/groups_api/group_update.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"

namespace tavik::group_config_sync {

void save_group_profile(std::string_view group_id, std::optional<std::string> name,
                        std::optional<std::string> bio) {
  if (!groups_api::self_has_power(group_id, groups_api::kManageChannelsPower)) return;
  std::vector<wire::UserGroupRecord> rows = groups_api::USER_GROUPS.peek();
  auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id);
  if (row == rows.end()) return;

  bool name_changed = false;
  bool bio_changed = false;
  if (name) {
    std::string trimmed(models::trim_white_space(*name));
    if (!trimmed.empty() && trimmed != row->name()) {
      row->set_name(trimmed);
      name_changed = true;
    }
  }
  if (bio && *bio != row->bio()) {
    row->set_bio(*bio);
    bio_changed = true;
  }
  if (!name_changed && !bio_changed) return;

  // Copied now because the rows are moved into the signal below, after which `row` must not be
  // used.
  std::string new_name = row->name();
  groups_api::save_user_groups(rows);
  groups_api::USER_GROUPS.set(std::move(rows));
  // Both pushes follow the signal update, so the local state already holds the new row when they
  // start.
  user_state_sync::schedule_user_state_push();
  push_group_config(group_id);
  if (!name_changed) return;
  groups_api::GroupChanges changes;
  changes.name = std::move(new_name);
  // The task can outlive this call, so it owns its copies; group_id is only a view of the caller's
  // text.
  identity::spawn_for_session(
      [group = std::string(group_id), changes = std::move(changes)]() -> veltra::Task<void> {
        (void)co_await groups_api::update_group(group, changes);
      });
}

namespace {

// Changes the group's stored row through change(row), which tells whether it
// changed anything; then the rows are saved. Nothing without a row.
template <typename F>
void change_user_group_row(std::string_view group_id, F change) {
  std::vector<wire::UserGroupRecord> rows = groups_api::USER_GROUPS.peek();
  auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id);
  // `change` edits the copy in place; when it returns false the copy is dropped and nothing is
  // saved.
  if (row == rows.end() || !change(*row)) return;
  groups_api::save_user_groups(rows);
  groups_api::USER_GROUPS.set(std::move(rows));
}

}  // namespace

void set_local_group_link_enabled(std::string_view group_id, bool enabled) {
  change_user_group_row(group_id, [&](wire::UserGroupRecord& row) {
    if (row.group_link_enabled() == enabled) return false;
    row.set_group_link_enabled(enabled);
    return true;
  });
}

void set_local_group_name(std::string_view group_id, const std::string& name) {
  change_user_group_row(group_id, [&](wire::UserGroupRecord& row) {
    // The name is compared and stored as given, without the trimming save_group_profile does.
    if (name.empty() || row.name() == name) return false;
    row.set_name(name);
    return true;
  });
}

}  // namespace tavik::group_config_sync
