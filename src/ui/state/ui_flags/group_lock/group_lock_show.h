#pragma once
// Showing the group-lock notice for a group that moderation locked. Main
// thread only.

#include <string_view>

namespace tavik::ui_flags {

// Opens GROUP_LOCK_NOTICE for the group with its current name and link
// handle and the appeal state of its lock (not appealed without one); a
// notice already showing is left as it is.
void show_group_lock_notice(std::string_view group_id);

}  // namespace tavik::ui_flags
