#pragma once
// Filling the group-lock notice and showing the notice that belongs to a
// refused action. A group-lock notice already showing is never replaced: a
// second locked group waits until the user closes the first. Main thread only.

#include <string_view>

#include "src/ui/state/ui_flags/notice_records.h"

namespace tavik::ui_flags {

// Fills GROUP_LOCK_NOTICE for a chat of a locked group: the appeal state and
// group of the chat's lock mark (none: not appealed, no group), and the
// group's name and link handle.
void capture_group_lock_notice(std::string_view chat_id);

// Account blocks show the ban and moderation modal (the stored moderation
// record when there is one); a group lock shows the group-lock notice; the
// two peer blocks show nothing.
void show_moderation_block(const ModerationBlock& block, std::string_view chat_id);

// A send to `channel_id` was refused because its group is locked: the
// channel is marked locked with the refusal's text (a pending appeal is kept)
// and the group-lock notice is filled.
void record_group_lock_refusal(std::string_view channel_id, std::string_view text);

}  // namespace tavik::ui_flags
