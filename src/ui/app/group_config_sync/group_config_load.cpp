#include "src/ui/app/group_config_sync/group_config_load.h"

#include <map>
#include <set>
#include <string>

#include "src/ui/app/group_members/group_members.h"
#include "src/ui/groups_api/group_config.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::group_config_sync {

namespace {

veltra::GlobalState<std::set<std::string, std::less<>>> GROUP_CONFIG_FETCHED;
// Groups whose fetch has not answered yet: a second ask waits for that one.
veltra::GlobalState<std::set<std::string, std::less<>>> GROUP_CONFIG_IN_FLIGHT;
// Group id -> its configuration as last read; a push sends it back so that
// nothing the service keeps is erased.
veltra::GlobalState<std::map<std::string, wire::GroupConfigSnapshot, std::less<>>> LAST_GROUP_CONFIG;

void apply_owners(const std::string& group_id, const wire::GroupConfigSnapshot& config) {
  if (config.group_owners().empty()) return;
  std::vector<std::string> owners(config.group_owners().begin(), config.group_owners().end());
  group_members::GROUP_OWNERS.with_mut([&](auto& all) { all[group_id] = std::move(owners); });
}

}  // namespace

void ensure_group_config_loaded(std::string_view group_id) {
  if (group_id.empty() || GROUP_CONFIG_FETCHED->contains(group_id) ||
      GROUP_CONFIG_IN_FLIGHT->contains(group_id))
    return;
  GROUP_CONFIG_IN_FLIGHT->insert(std::string(group_id));
  veltra::spawn_detached([group = std::string(group_id)]() -> veltra::Task<void> {
    auto config = co_await groups_api::fetch_group_config(group);
    GROUP_CONFIG_IN_FLIGHT->erase(group);
    if (!config) co_return;
    apply_owners(group, *config);
    (*LAST_GROUP_CONFIG)[group] = *config;
    GROUP_CONFIG_FETCHED->insert(group);
  });
}

void push_group_config(std::string_view group_id) {
  auto last = LAST_GROUP_CONFIG->find(group_id);
  if (last == LAST_GROUP_CONFIG->end()) return;  // never read: an empty push would erase it
  veltra::spawn_detached([group = std::string(group_id), config = last->second]() -> veltra::Task<void> {
    (void)co_await groups_api::put_group_config(group, config);
  });
}

}  // namespace tavik::group_config_sync
