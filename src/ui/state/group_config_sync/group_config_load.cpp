#include "src/ui/state/group_config_sync/group_config_load.h"

#include <map>
#include <set>
#include <string>

#include "src/ui/groups_api/group_config.h"
#include "src/ui/state/group_config_sync/group_config_snapshot.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::group_config_sync {

namespace {

using GroupIds = std::set<std::string, std::less<>>;

// Groups whose configuration was read and applied in this run.
veltra::GlobalState<GroupIds> GROUP_CONFIG_FETCHED;
// Groups with a local edit to push once their first read is applied; a
// failed read leaves the group here for the next one.
veltra::GlobalState<GroupIds> GROUP_CONFIG_PUSH_OWED;
// Groups whose configuration read is on its way: a second ask joins it.
veltra::GlobalState<GroupIds> GROUP_CONFIG_READING;
// The role and owner edits of the pushes that wait, by group.
veltra::GlobalState<std::map<std::string, ConfigEdits, std::less<>>> GROUP_CONFIG_EDITS_OWED;

void send(std::string group_id) {
  identity::spawn_for_session([group = std::move(group_id)]() -> veltra::Task<void> {
    (void)co_await groups_api::put_group_config(group, build_group_config_snapshot(group));
  });
}

}  // namespace

void ensure_group_config(std::string_view group_id) {
  if (group_id.empty() || GROUP_CONFIG_FETCHED->contains(group_id) ||
      GROUP_CONFIG_READING->contains(group_id))
    return;
  GROUP_CONFIG_READING->insert(std::string(group_id));
  identity::spawn_for_session([group = std::string(group_id)]() -> veltra::Task<void> {
    auto config = co_await groups_api::fetch_group_config(group);
    GROUP_CONFIG_READING->erase(group);
    // A failed read leaves a waiting push and its edits for the next read.
    if (!config) co_return;
    const bool owed = GROUP_CONFIG_PUSH_OWED->erase(group) > 0;
    ConfigEdits edits;
    if (auto it = GROUP_CONFIG_EDITS_OWED->find(group); it != GROUP_CONFIG_EDITS_OWED->end()) {
      edits = std::move(it->second);
      GROUP_CONFIG_EDITS_OWED->erase(it);
    }
    if (owed) {
      apply_group_config_snapshot(
          group, with_local_edits(std::move(*config), build_group_config_snapshot(group), edits));
    } else {
      apply_group_config_snapshot(group, *config);
    }
    GROUP_CONFIG_FETCHED->insert(group);
    if (owed) send(group);
  });
}

void push_group_config(std::string_view group_id, const ConfigEdits& edits) {
  if (group_id.empty()) return;
  if (GROUP_CONFIG_FETCHED->contains(group_id)) {
    send(std::string(group_id));
    return;
  }
  (*GROUP_CONFIG_EDITS_OWED)[std::string(group_id)].merge(edits);
  GROUP_CONFIG_PUSH_OWED->insert(std::string(group_id));
  // A read already on its way settles this push too.
  ensure_group_config(group_id);
}

}  // namespace tavik::group_config_sync
