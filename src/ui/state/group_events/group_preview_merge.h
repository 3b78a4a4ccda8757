#pragma once
// The group previews' state changes: a preview from the realtime channel
// merged into GROUP_PREVIEW_STATE, a group's revision raised, and the recent
// rows a preview adds to CHANNEL_RECENT_MESSAGES. The entries are those of
// group_preview_state.h: the group's authorization epoch (its "revision"
// here), the sync flag, the per-channel revisions and the last message.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/group_previews/proto/group_preview_state.pb.h"
#include "wire/proto/group_frames.pb.h"

namespace tavik::group_events {

// One preview as the frames carry it, under the group's revision (the
// frames' authorization epoch).
struct PreviewEvent {
  std::string group_id;
  std::int64_t revision = 0;
  std::string channel_id;
  std::int64_t channel_revision = 0;
  // The previewed message; none for a channel without one.
  std::int64_t message_id = 0;
  std::string author_id;
  std::string body;
  std::string message_kind;
  std::int64_t ts_ms = 0;
  bool has_message = false;
  // The preview is out of date (its message went, or access is pending).
  bool sync_required = false;
};

// A GroupChannelPreviewChanged frame; none for a blank group or a negative
// epoch. A tombstone (its message gone) asks for a sync.
std::optional<PreviewEvent> preview_event_from_change(const wire::GroupChannelPreviewChanged& change);

// A snapshot of a GroupPreviewSnapshotSync or Ready frame, as
// preview_entry_from_frame takes it (none where that gives none).
std::optional<PreviewEvent> preview_event_from_snapshot(const wire::GroupPreviewSnapshot& snapshot);

struct PreviewMerge {
  bool changed = false;
  bool sync_needed = false;
};

// Merges one preview into `state`. A stored revision above the event's, or
// a stored revision of its channel above the event's channel revision: only
// the group's revision is raised, and a sync is needed unless `force`.
// Otherwise the event's entry (with the stored channel revisions) replaces
// the stored one; at the same revision a message older than the stored one
// (by time, then id) keeps the stored message.
PreviewMerge merge_group_preview(group_previews::GroupPreviewStateMap& state, const PreviewEvent& event,
                                 bool force);

// The group's entry becomes a sync-required one without a message, at the
// larger of its stored revision and `revision`, keeping its channel
// revisions. True when that changed the entry.
bool raise_group_revision(group_previews::GroupPreviewStateMap& state, const std::string& group_id,
                          std::int64_t revision);

// A received message row of each event's channel in CHANNEL_RECENT_MESSAGES,
// once per message, in one change; nothing for an event without a message or
// one the signed-in account wrote.
void note_recent_messages(const std::vector<PreviewEvent>& events);

}  // namespace tavik::group_events
