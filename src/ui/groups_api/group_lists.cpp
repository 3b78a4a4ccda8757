/*
 * Keeps the group signals and their stored copies in step. The loaders fill each signal from its
 * key, changes are made to the signal, and the savers write the signal's present value back whole,
 * so a saver has to run after the change it should keep. The lookups at the end combine these
 * signals into answers for one group.
 */
#include "src/ui/groups_api/group_lists.h"

#include <algorithm>

#include <google/protobuf/util/message_differencer.h>

#include "client_store/typed_access.h"
#include "src/ui/groups_api/group_link_flag.h"
#include "src/ui/groups_api/proto/user_groups.pb.h"
#include "src/ui/local_store/text_maps.h"

namespace tavik::wire {

// Generated messages bring no equality operator. This one sits in their own namespace so that
// argument-dependent lookup finds it when vectors of rows are compared.
bool operator==(const UserGroupRecord& a, const UserGroupRecord& b) {
  return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

}  // namespace tavik::wire

namespace tavik::groups_api {

using local_store::load_text_map;

void save_text_map(std::string_view key, const GroupTextMap& map) { local_store::store_text_map(key, map); }

std::vector<wire::UserGroupRecord> load_user_groups() {
  auto stored = app_client_store::get_value<UserGroupRecordsList>(kUserGroupsKey);
  if (!stored) return {};
  return {stored->entries().begin(), stored->entries().end()};
}

GroupTextMap load_server_group_url_slugs() { return load_text_map(kServerGroupUrlSlugsKey); }

GroupTextMap load_group_photos() { return load_text_map(kGroupPhotosKey); }

GroupTextMap load_group_landings() { return load_text_map(kGroupLandingsKey); }

GroupTextMap load_group_terms() { return load_text_map(kGroupTermsKey); }

void save_user_groups(const std::vector<wire::UserGroupRecord>& rows) {
  UserGroupRecordsList list;
  list.mutable_entries()->Assign(rows.begin(), rows.end());
  app_client_store::set_value(kUserGroupsKey, list);
}

void set_group_record_searchable(std::string_view group_id, bool searchable) {
  // The change is made on a copy, so the signal still holds the old rows when set runs and the two
  // can be compared. Editing the held rows in place would hide the difference.
  std::vector<wire::UserGroupRecord> rows = USER_GROUPS.peek();
  auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id() == group_id; });
  if (row == rows.end()) return;
  row->set_searchable(searchable);
  USER_GROUPS.set(rows);
  save_user_groups(rows);
}

// The savers peek, so saving from inside a render does not make that render follow the map.
void save_group_photos() { save_text_map(kGroupPhotosKey, GROUP_PHOTOS.peek()); }

void save_group_landings() { save_text_map(kGroupLandingsKey, GROUP_LANDINGS.peek()); }

void save_group_terms() { save_text_map(kGroupTermsKey, GROUP_TERMS.peek()); }

bool group_link_enabled_of(std::string_view group_id) {
  for (const auto& row : USER_GROUPS.read()) {
    if (row.id() == group_id) return row.group_link_enabled();
  }
  return false;
}

std::string group_landing_of(std::string_view group_id) {
  const auto& landings = GROUP_LANDINGS.peek();
  auto it = landings.find(group_id);
  return it == landings.end() ? std::string() : it->second;
}

void save_server_group_url_slugs() { save_text_map(kServerGroupUrlSlugsKey, SERVER_GROUP_URL_SLUGS.peek()); }

// Name and slug are filled independently. With a row named "Cats", no slug in the server's map and
// a cached record of "Dogs" with slug "abc", the answer is "Cats" and "abc". Everything is peeked,
// so a caller is not told of later changes.
std::pair<std::string, std::string> group_url_slug_of(std::string_view group_id) {
  std::pair<std::string, std::string> texts;
  const auto& rows = USER_GROUPS.peek();
  if (auto row = std::ranges::find(rows, group_id, &wire::UserGroupRecord::id); row != rows.end()) {
    texts.first = row->name();
  }
  const auto& slugs = SERVER_GROUP_URL_SLUGS.peek();
  if (auto slug = slugs.find(group_id); slug != slugs.end()) texts.second = slug->second;
  const auto& records = GROUP_RECORD_CACHE.peek();
  if (auto record = records.find(group_id); record != records.end()) {
    // Emptiness decides, not absence, so a row that exists with an empty name is also filled from
    // the cached record.
    if (texts.first.empty()) texts.first = record->second.name;
    if (texts.second.empty()) texts.second = record->second.url_slug;
  }
  return texts;
}

}  // namespace tavik::groups_api
