#pragma once
// What the realtime channel tells the group previews: a channel's preview
// changed, a batch of preview snapshots, a group's new authorization epoch,
// and the snapshots and groups of a reconnect. Main thread only.
//
// Previews merge into GROUP_PREVIEW_STATE (group_preview_merge.h), which is
// stored once per frame when it changed, and their messages join the
// channels' CHANNEL_RECENT_MESSAGES rows; the chat list's group rows follow
// both. A group whose preview is out of date is subscribed again with a sync
// request. The Ready frame's group list is merged into the stored groups as
// the server's group list is.

#include <google/protobuf/repeated_ptr_field.h>

#include "wire/proto/group_frames.pb.h"
#include "wire/proto/session_frames.pb.h"

namespace tavik::group_events {

void apply_group_channel_preview_changed(const wire::GroupChannelPreviewChanged& change);

// Snapshots from a GroupPreviewSnapshotSync frame or a Ready frame.
void merge_group_preview_snapshots(
    const google::protobuf::RepeatedPtrField<wire::GroupPreviewSnapshot>& snapshots);

// Called only with a non-blank group id and an epoch of at least 1: the
// group's preview becomes a sync-required one at that epoch (stored when that
// changed it).
void raise_group_authorization_epoch(const std::string& group_id, std::int64_t epoch);

// The Ready frame's list of the user's groups: each counts as the user's and
// is merged; the list removes nothing.
void apply_server_group_list(const google::protobuf::RepeatedPtrField<wire::ReadyGroup>& groups);

}  // namespace tavik::group_events
