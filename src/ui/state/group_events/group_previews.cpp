/*
 * Turns preview frames into events and runs them through one merge: first the preview state, then
 * the recent message rows, and last a subscribe request for the groups whose merge asked for a
 * sync. A pushed change goes in as a single unforced event, a batch of snapshots as one forced
 * list. Raising an epoch touches the preview state alone, and a server group list goes past the
 * previews and is handed on as plain group records.
 */
#include "src/ui/state/group_events/group_previews.h"

#include <set>
#include <string>
#include <vector>

#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/state/group_events/group_events_log.h"
#include "src/ui/state/group_events/group_preview_merge.h"
#include "src/ui/state/group_lifecycle/group_merge.h"
#include "wire/frame_senders.h"

namespace tavik::group_events {

namespace {

// Merges the events into GROUP_PREVIEW_STATE (saved once when any changed)
// and into the recent rows of their channels, then subscribes the groups
// whose preview needs a sync.
void merge_previews(const std::vector<PreviewEvent>& events, bool force) {
  if (events.empty()) return;
  // A set, so a group with several stale channels in one batch is named once: events for g1, g1
  // and g2 that all need a sync send the ids g1 and g2.
  std::set<std::string> resync;
  group_previews::GROUP_PREVIEW_STATE.change([&](group_previews::GroupPreviewStateMap& state) {
    bool changed = false;
    for (const PreviewEvent& event : events) {
      const PreviewMerge merged = merge_group_preview(state, event, force);
      // Adds up with "or", so a later event that changes nothing can't hide an earlier change:
      // false, true, false still returns true.
      changed |= merged.changed;
      if (merged.sync_needed) resync.insert(event.group_id);
    }
    return changed;
  });
  // Runs for any batch with events, also when no preview changed.
  note_recent_messages(events);
  if (!resync.empty())
    wire::send_subscribe_groups(std::vector<std::string>(resync.begin(), resync.end()), true);
}

}  // namespace

void apply_group_channel_preview_changed(const wire::GroupChannelPreviewChanged& change) {
  auto event = preview_event_from_change(change);
  if (!event) {
    group_events_log()->debug("group preview change for group {} dropped: incomplete", change.group_id());
    return;
  }
  merge_previews({std::move(*event)}, false);
}

void merge_group_preview_snapshots(
    const google::protobuf::RepeatedPtrField<wire::GroupPreviewSnapshot>& snapshots) {
  std::vector<PreviewEvent> events;
  events.reserve(static_cast<std::size_t>(snapshots.size()));
  for (const wire::GroupPreviewSnapshot& snapshot : snapshots) {
    // A snapshot that yields no event is left out and the rest still merge; if none is left,
    // merge_previews returns at once.
    if (auto event = preview_event_from_snapshot(snapshot)) events.push_back(std::move(*event));
  }
  // A snapshot answers a sync: it never asks for another.
  merge_previews(events, true);
}

void raise_group_authorization_epoch(const std::string& group_id, std::int64_t epoch) {
  group_previews::GROUP_PREVIEW_STATE.change([&](group_previews::GroupPreviewStateMap& state) {
    return raise_group_revision(state, group_id, epoch);
  });
}

void apply_server_group_list(const google::protobuf::RepeatedPtrField<wire::ReadyGroup>& groups) {
  std::vector<groups_api::GroupRecord> records;
  records.reserve(static_cast<std::size_t>(groups.size()));
  for (const wire::ReadyGroup& group : groups) {
    groups_api::GroupRecord& r = records.emplace_back();
    r.group_id = group.group_id();
    r.name = group.name();
    r.photo_url = group.photo_url();
    r.url_slug = group.url_slug();
    r.terms = group.terms();
    r.owner_account_id = group.tavikaccountid();
    r.searchable = group.searchable();
    r.searchability_revision = group.searchability_revision();
    r.group_link_enabled = group.group_link_enabled();
    r.created_at = group.created_at();
    r.created_by = group.created_by();
  }
  group_lifecycle::merge_listed_groups(std::move(records));
}

}  // namespace tavik::group_events
