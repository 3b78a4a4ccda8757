/*
 * Applies a single searchability change to the places that keep a copy of it: the cached record,
 * the USER_GROUPS row, the searched communities, the pending set and the reports.
 * apply_group_changed writes nothing until is_stale has let the change through, and the report it
 * stores is what is_stale checks for later pending changes. A searchable change to a group whose
 * open flag is set also widens viewing on its cached channels.
 */
#include "src/ui/state/group_lifecycle/group_searchability.h"

#include <algorithm>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/searched_communities.h"

namespace tavik::group_lifecycle {

namespace {

bool is_stale(const std::string& id, bool searchable, bool pending, std::int64_t revision) {
  // Revision 0 is accepted only for a closed group: (0, false) goes on to the next checks, (0,
  // true) is refused.
  if (id.empty() || revision < 0 || (revision == 0 && searchable)) return true;
  if (revision < groups_api::group_searchability_revision(id)) return true;
  if (pending) {
    const auto& reports = SEARCHABILITY_REPORTS.peek();
    auto report = reports.find(id);
    // Keeps a late pending change from reopening a settled revision: after {5, false}, pending at
    // 5 is refused while pending at 6 passes.
    if (report != reports.end() && report->second == SearchabilityReport{revision, false}) return true;
  }
  return false;
}

void apply_to_row(const std::string& id, bool searchable, std::int64_t revision) {
  std::vector<wire::UserGroupRecord> rows = groups_api::USER_GROUPS.peek();
  auto row = std::ranges::find(rows, id, &wire::UserGroupRecord::id);
  if (row == rows.end() || row->searchability_revision() > revision) return;
  // At an equal revision a differing flag is still written, which corrects a row that refresh_row
  // held open.
  if (row->searchable() == searchable && row->searchability_revision() == revision) return;
  row->set_searchable(searchable);
  row->set_searchability_revision(revision);
  groups_api::save_user_groups(rows);
  groups_api::USER_GROUPS.set(std::move(rows));
}

// Every access entry of the group's channels viewable by all.
void open_channels_for_viewing(const std::string& id) {
  const auto& groups = chat_list::GROUP_CHANNELS_CACHE.peek().entries();
  auto group = groups.find(id);
  if (group == groups.end()) return;
  groups_api::CHANNEL_ACCESS.change([&](groups_api::ChannelAccessEntries& entries) {
    bool changed = false;
    for (const auto& channel : group->second.entries()) {
      auto entry = entries.find(channel.channel_uuid());
      if (entry == entries.end()) continue;
      // An entry that already lets all send is removed outright; others keep their send side and
      // lose only the view limits. Channels without an entry get none.
      if (entry->second.send_all) {
        entries.erase(entry);
        changed = true;
      } else if (!entry->second.view_all || !entry->second.view_roles.empty()) {
        entry->second.view_all = true;
        entry->second.view_roles.clear();
        changed = true;
      }
    }
    return changed;
  });
}

}  // namespace

bool apply_group_changed(std::string_view group_id, bool searchable, bool pending, std::int64_t revision) {
  const std::string id(models::trim_white_space(group_id));
  if (is_stale(id, searchable, pending, revision)) return false;

  groups_api::GROUP_RECORD_CACHE.change([&](auto& records) {
    auto record = records.find(id);
    // An equal revision is applied, so a settled change can follow a pending one with the same
    // number.
    if (record == records.end() || record->second.searchability_revision > revision) return false;
    record->second.searchable = searchable;
    record->second.searchability_revision = revision;
    return true;
  });
  apply_to_row(id, searchable, revision);

  if (!searchable) {
    groups_api::drop_searched_community(id, revision);
    SEARCHABILITY_PENDING.change([&](auto& groups) { return groups.erase(id) > 0; });
  } else {
    const auto& communities = groups_api::SEARCHED_COMMUNITIES.peek();
    auto seen = std::ranges::find(communities, id, &groups_api::SearchedCommunity::group_id);
    if (seen != communities.end()) {
      // Copied because seen points into the list that the next call may rewrite. A group not in
      // that list is not added.
      const std::string name = seen->name;
      groups_api::remember_searched_community(id, name, revision);
    }
    SEARCHABILITY_PENDING.change(
        [&](auto& groups) { return pending ? groups.insert(id).second : groups.erase(id) > 0; });
  }
  // Stored for closed groups too, and pending is kept as passed, even though a closed group has
  // just left the pending set.
  SEARCHABILITY_REPORTS.with_mut([&](auto& reports) {
    reports[id] = SearchabilityReport{revision, pending};
  });

  if (searchable && groups_api::group_open_flag(id)) open_channels_for_viewing(id);
  return true;
}

}  // namespace tavik::group_lifecycle
