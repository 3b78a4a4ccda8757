#pragma once
// GROUP_PREVIEW_STATE: per group id, the revisions of its preview and the
// last message the preview sync saw (body, sender, time in ms, id), stored
// under "app.chat.group_preview_state". Main thread only.

#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/group_previews/proto/group_preview_state.pb.h"

namespace tavik::group_previews {

inline constexpr std::string_view kGroupPreviewStateKey = "app.chat.group_preview_state";

// Absent or undecodable reads as empty.
GroupPreviewStateMap load_group_preview_state();
void store_group_preview_state(const GroupPreviewStateMap& state);

inline app_client_store::StoredSignal<GroupPreviewStateMap> GROUP_PREVIEW_STATE{load_group_preview_state,
                                                                                store_group_preview_state};

}  // namespace tavik::group_previews
