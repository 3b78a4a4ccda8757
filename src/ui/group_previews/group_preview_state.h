#pragma once
// GROUP_PREVIEW_STATE: per group id, the group's preview (its last visible
// message, or none) with the authorization epoch it was given under and the
// latest known revision of each channel, stored under
// "app.chat.group_preview_state". The stored map is hostile input: the
// loader keeps only entries that make sense. Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/group_previews/proto/group_preview_state.pb.h"
#include "wire/proto/group_frames.pb.h"

namespace tavik::group_previews {

inline constexpr std::string_view kGroupPreviewStateKey = "app.chat.group_preview_state";
inline constexpr std::size_t kMaxChannelRevisions = 1024;

// Absent or undecodable reads as empty. Dropped: an entry under a blank
// group id, with a negative epoch or channel revision, or (not empty) with a
// blank channel or a channel revision, message id or time below 1. Kept
// channel revisions: a non-blank channel with a revision of at least 1, the
// larger winning for a repeated channel, at most 1024 channels; a message's
// own channel is recorded too.
GroupPreviewStateMap load_group_preview_state();
void store_group_preview_state(const GroupPreviewStateMap& state);

inline app_client_store::StoredSignal<GroupPreviewStateMap> GROUP_PREVIEW_STATE{load_group_preview_state,
                                                                                store_group_preview_state};

// An entry without a message: the group shows no preview.
GroupPreviewStateEntry empty_preview(std::int64_t authorization_epoch);
// An entry without a message that must be fetched again.
GroupPreviewStateEntry sync_required_placeholder(
    std::int64_t authorization_epoch,
    const google::protobuf::RepeatedPtrField<GroupPreviewChannelRevision>& channel_revisions);

// Stores `revision` for `channel_id` (untrimmed) when it is at least 1, the
// trimmed channel is not blank and the stored revision is lower; true when
// it did. Past 1024 channels one is dropped: the smallest id in byte order
// other than `channel_id` and the entry's own channel.
bool record_channel_revision(GroupPreviewStateEntry& entry, const std::string& channel_id,
                             std::int64_t revision);

// The entry a server snapshot gives; none for a blank group, a negative
// epoch, a pending authorization that is not empty, or a message whose
// channel is blank or whose channel revision, id or time is below 1.
std::optional<GroupPreviewStateEntry> preview_entry_from_frame(const wire::GroupPreviewSnapshot& snapshot);

}  // namespace tavik::group_previews
