/*
 * Writes server group records into the shared group lists, maps and searchability state.
 * merge_server_groups does the work in numbered steps; the other two entry points first add ids to
 * SERVER_GROUP_IDS and then hand their records to it. The steps share one vector, and the first
 * may rewrite its searchability fields, so later steps see the value that won and not always the
 * one received. The row list and the text maps are copied with peek, edited, then set and saved
 * only if something differed.
 */
#include "src/ui/state/group_lifecycle/group_merge.h"

#include <glib.h>

#include <algorithm>
#include <string>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_lifecycle/group_bootstrap.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/group_lifecycle/group_subscriptions.h"
#include "src/ui/state/group_lifecycle/group_sync.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/role_state.h"

namespace tavik::group_lifecycle {

namespace {

using groups_api::GroupRecord;
using groups_api::GroupTextMap;

// Unix seconds of an RFC 3339 time; 0 when it does not read as one.
std::int64_t unix_seconds_of(const std::string& rfc3339) {
  if (rfc3339.empty()) return 0;
  // With no default time zone passed, GLib returns null for a time that lacks an offset, so such a
  // time ends up as 0 too. "1970-01-01T00:01:00Z" gives 60.
  GDateTime* time = g_date_time_new_from_iso8601(rfc3339.c_str(), nullptr);
  if (time == nullptr) return 0;
  const std::int64_t seconds = g_date_time_to_unix(time);
  g_date_time_unref(time);
  return seconds;
}

// The only place here that sets created_at; refresh_row leaves it as it was when the row was
// appended. A record without a bio leaves the row's bio unset.
wire::UserGroupRecord new_row(const GroupRecord& record) {
  wire::UserGroupRecord row;
  row.set_id(record.group_id);
  row.set_name(record.name);
  row.set_photo_url(record.photo_url);
  row.set_url_slug(std::string(models::trim_white_space(record.url_slug)));
  row.set_searchable(record.searchable);
  row.set_group_link_enabled(record.group_link_enabled);
  row.set_searchability_revision(record.searchability_revision);
  row.set_created_at(unix_seconds_of(record.created_at));
  if (record.bio) row.set_bio(*record.bio);
  return row;
}

// The record's fields into a known row; true when one differed.
bool refresh_row(wire::UserGroupRecord& row, const GroupRecord& record) {
  // Comparing against a whole copy catches a change in any field, including one that only shows
  // after the slug is trimmed.
  const wire::UserGroupRecord before = row;
  row.set_name(record.name);
  row.set_photo_url(record.photo_url);
  // Only the flag is held back: a searchable row at revision 4 that meets a closed record at 5
  // while pending stays searchable but moves to revision 5.
  const bool held_open = !record.searchable && SEARCHABILITY_PENDING.peek().contains(record.group_id);
  if (!held_open) row.set_searchable(record.searchable);
  row.set_searchability_revision(record.searchability_revision);
  row.set_group_link_enabled(record.group_link_enabled);
  row.set_url_slug(std::string(models::trim_white_space(record.url_slug)));
  // A bio edited here never reaches this record, so the record's only fills
  // a row that has none.
  if (record.bio && row.bio().empty()) row.set_bio(*record.bio);
  return !(row == before);
}

// Sets or removes the group's entry; true when that changed the map.
bool put_text(GroupTextMap& map, const std::string& id, const std::string& text, bool remove_when_empty) {
  if (text.empty()) return remove_when_empty && map.erase(id) > 0;
  // try_emplace leaves an existing entry alone, so the old text is still there to compare with.
  auto [slot, added] = map.try_emplace(id, text);
  if (added) return true;
  if (slot->second == text) return false;
  slot->second = text;
  return true;
}

// Step 4: the rows; the ids of the rows appended.
std::vector<std::string> merge_rows(const std::vector<GroupRecord>& records) {
  std::vector<wire::UserGroupRecord> rows = groups_api::USER_GROUPS.peek();
  std::vector<std::string> added;
  bool changed = false;
  for (const GroupRecord& record : records) {
    // The search runs anew for each record, since push_back may invalidate iterators. A second
    // record with the same id finds the row just appended and refreshes it, so the id enters added
    // once.
    auto row = std::ranges::find(rows, record.group_id, &wire::UserGroupRecord::id);
    if (row == rows.end()) {
      rows.push_back(new_row(record));
      added.push_back(record.group_id);
      changed = true;
    } else {
      // The |= does not short-circuit, so rows are still refreshed after an earlier one has set
      // changed.
      changed |= refresh_row(*row, record);
    }
  }
  if (changed) {
    // Saving comes first because the next line moves rows away.
    groups_api::save_user_groups(rows);
    groups_api::USER_GROUPS.set(std::move(rows));
  }
  return added;
}

}  // namespace

void merge_server_groups(std::vector<GroupRecord> records) {
  std::erase_if(records, [](GroupRecord& record) {
    record.group_id = std::string(models::trim_white_space(record.group_id));
    return record.group_id.empty();
  });
  // From here each id is trimmed and non-empty, and the steps below use it as a key without
  // checking again.
  if (records.empty()) return;

  // 1. A newer local searchability wins.
  for (GroupRecord& record : records) {
    const auto local = groups_api::resolve_group_searchability(record.group_id);
    // On a tie the record stands. With local closed at 7 and a record open at 5, the record
    // becomes closed at 7; with both at 7 it stays open.
    if (local && local->revision > record.searchability_revision) {
      record.searchable = local->searchable;
      record.searchability_revision = local->revision;
    }
  }
  // 2. Search entries, the pending set and the reports.
  for (const GroupRecord& record : records) {
    if (!record.searchable)
      groups_api::drop_searched_community(record.group_id, record.searchability_revision);
  }
  for (const GroupRecord& record : records) {
    // A closed record leaves the pending mark in place. refresh_row reads that mark in step 4, so
    // this loop has to run before the rows are merged.
    if (record.searchable)
      SEARCHABILITY_PENDING.change([&](auto& ids) { return ids.erase(record.group_id) > 0; });
    SEARCHABILITY_REPORTS.change([&](auto& reports) {
      auto [report, added] = reports.try_emplace(record.group_id);
      // Stored revision 6 against a record at 5 is kept. A pending report at 5 against a record at
      // 5 is replaced by a settled one, and an identical settled report counts as no change.
      if (!added && report->second.revision > record.searchability_revision) return false;
      const SearchabilityReport next{record.searchability_revision, false};
      if (!added && report->second == next) return false;
      report->second = next;
      return true;
    });
  }
  // 3. The record cache and the owners.
  groups_api::GROUP_RECORD_CACHE.with_mut([&](auto& cache) {
    // Replaces the whole cached record, with the searchability settled in step 1; of two records
    // with one id, the later stays.
    for (const GroupRecord& record : records) cache.insert_or_assign(record.group_id, record);
  });
  for (const GroupRecord& record : records) {
    group_members::record_group_owner_id(record.group_id, record.owner_account_id);
  }
  // 4. The rows.
  const std::vector<std::string> added = merge_rows(records);
  // 5-7. Photos, terms and link slugs.
  bool photos_changed = false;
  bool terms_changed = false;
  bool slugs_changed = false;
  GroupTextMap photos = groups_api::GROUP_PHOTOS.peek();
  GroupTextMap terms = groups_api::GROUP_TERMS.peek();
  GroupTextMap slugs = groups_api::SERVER_GROUP_URL_SLUGS.peek();
  for (const GroupRecord& record : records) {
    // Passing false means an empty photo or empty terms leave the stored text as it is; only the
    // slug call below may erase.
    photos_changed |= put_text(photos, record.group_id, record.photo_url, false);
    terms_changed |= put_text(terms, record.group_id, record.terms, false);
    slugs_changed |=
        put_text(slugs, record.group_id, std::string(models::trim_white_space(record.url_slug)), true);
  }
  if (photos_changed) {
    // The save call takes no map, so the new one is set before it, unlike save_user_groups, which
    // is given the rows.
    groups_api::GROUP_PHOTOS.set(std::move(photos));
    groups_api::save_group_photos();
  }
  if (terms_changed) {
    groups_api::GROUP_TERMS.set(std::move(terms));
    groups_api::save_group_terms();
  }
  if (slugs_changed) {
    groups_api::SERVER_GROUP_URL_SLUGS.set(std::move(slugs));
    groups_api::save_server_group_url_slugs();
  }
  // 8. The history of each new group.
  if (!added.empty()) start_group_bootstraps(added);
}

void adopt_created_group(const GroupRecord& record) {
  clear_pending_group_create(record.group_id);
  const std::string id(models::trim_white_space(record.group_id));
  if (!id.empty()) {
    note_group_adopted(id);
    // insert reports second as true only for an id not yet in the set, so adopting a known group
    // counts as no change.
    groups_api::SERVER_GROUP_IDS.change([&](auto& ids) { return ids.insert(id).second; });
  }
  send_subscribe_group(id);
  merge_server_groups({record});
}

void merge_listed_groups(std::vector<GroupRecord> records) {
  groups_api::SERVER_GROUP_IDS.change([&](auto& ids) {
    bool changed = false;
    for (const GroupRecord& record : records) {
      // The view points into the record's own string, so the ids are collected before the records
      // are moved into the merge below.
      const std::string_view id = models::trim_white_space(record.group_id);
      if (!id.empty()) changed |= ids.emplace(id).second;
    }
    return changed;
  });
  merge_server_groups(std::move(records));
}

}  // namespace tavik::group_lifecycle
