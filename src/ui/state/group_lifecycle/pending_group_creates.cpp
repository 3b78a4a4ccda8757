/*
 * Keeps the marks of unfinished group creates in the client store. The load and save functions
 * back PENDING_LOCAL_GROUP_CREATES; the other two read and change the marks through that signal.
 */
#include "src/ui/state/group_lifecycle/pending_group_creates.h"

#include "client_store/typed_access.h"
#include "src/models/uuid_text.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::group_lifecycle {

PendingGroupIds load_pending_local_group_creates() {
  auto stored = app_client_store::get_value<store::StringSetValue>(kPendingGroupCreatesKey);
  if (!stored) return {};
  return {stored->values().begin(), stored->values().end()};
}

void save_pending_local_group_creates(const PendingGroupIds& ids) {
  store::StringSetValue value;
  for (const std::string& id : ids) value.add_values(id);
  app_client_store::set_value(kPendingGroupCreatesKey, value);
}

// Builds a new set, so callers can hold it across later changes of the marks. Marks that differ
// only in surrounding white space become one id here.
PendingGroupIds pending_group_create_ids() {
  PendingGroupIds ids;
  for (const std::string& id : PENDING_LOCAL_GROUP_CREATES.peek()) {
    const std::string_view trimmed = models::trim_white_space(id);
    if (models::is_canonical_uuid(trimmed)) ids.emplace(trimmed);
  }
  return ids;
}

void clear_pending_group_create(std::string_view group_id) {
  const std::string_view id = models::trim_white_space(group_id);
  if (id.empty()) return;
  PENDING_LOCAL_GROUP_CREATES.change([&](PendingGroupIds& ids) {
    auto marked = ids.find(id);
    // False reports that nothing changed, so an id without a mark causes no save.
    if (marked == ids.end()) return false;
    ids.erase(marked);
    return true;
  });
}

}  // namespace tavik::group_lifecycle
