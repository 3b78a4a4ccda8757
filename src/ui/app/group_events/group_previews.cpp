/*
 * Copies the service's group list into plain records and hands them to the groups API in one call;
 * the preview and epoch handlers beside it write debug lines and change no state.
 */
#include "src/ui/app/group_events/group_previews.h"

#include <vector>

#include "src/ui/app/group_events/group_events_log.h"
#include "src/ui/groups_api/my_groups.h"

namespace tavik::group_events {

void apply_group_channel_preview_changed(const wire::GroupChannelPreviewChanged& change) {
  group_events_log()->debug("group preview changed for group {} (not applied yet)", change.group_id());
}

void merge_group_preview_snapshots(
    const google::protobuf::RepeatedPtrField<wire::GroupPreviewSnapshot>& snapshots) {
  if (!snapshots.empty())
    group_events_log()->debug("{} group preview snapshots (not merged yet)", snapshots.size());
}

void raise_group_authorization_epoch(const std::string& group_id, std::int64_t epoch) {
  group_events_log()->debug("group {} authorization epoch {} (not applied yet)", group_id, epoch);
}

void apply_server_group_list(const google::protobuf::RepeatedPtrField<wire::ReadyGroup>& groups) {
  std::vector<groups_api::GroupRecord> records;
  // A repeated field's size is a signed int, hence the cast; reserving up front spares regrowing
  // the vector of records.
  records.reserve(static_cast<std::size_t>(groups.size()));
  for (const wire::ReadyGroup& group : groups) {
    groups_api::GroupRecord& r = records.emplace_back();
    r.group_id = group.group_id();
    r.name = group.name();
    r.photo_url = group.photo_url();
    r.url_slug = group.url_slug();
    r.terms = group.terms();
    // The owner comes from the group's account id field; created_by is copied apart from it and
    // does not stand in when that field is empty.
    r.owner_account_id = group.tavikaccountid();
    r.searchable = group.searchable();
    r.searchability_revision = group.searchability_revision();
    r.group_link_enabled = group.group_link_enabled();
    r.created_at = group.created_at();
    r.created_by = group.created_by();
  }
  // Called for an empty list too, so the receiver learns that the service sent no groups.
  groups_api::apply_server_group_list(records);
}

}  // namespace tavik::group_events
