#include "src/ui/app/group_events/group_previews.h"

#include "src/ui/app/group_events/group_events_log.h"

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
  group_events_log()->debug("server group list of {} groups (not applied yet)", groups.size());
}

}  // namespace tavik::group_events
