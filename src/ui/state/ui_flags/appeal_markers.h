#pragma once
// After the service accepted an appeal: the notice it was made from shows
// the appeal as pending. A notice that is absent or already pending is left
// as it is.

namespace tavik::ui_flags {

// MODERATION_STATE, then MODERATION_NOTICE.
void mark_moderation_appeal_pending();
void mark_censor_appeal_pending();
void mark_group_lock_appeal_pending();

}  // namespace tavik::ui_flags
