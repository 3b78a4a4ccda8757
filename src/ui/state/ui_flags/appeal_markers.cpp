/*
 * Marks the appeal inside a notice as pending, with one template serving the globals whose records
 * have an appeal field.
 */
#include "src/ui/state/ui_flags/appeal_markers.h"

#include <optional>

#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::ui_flags {

namespace {

template <typename Notice>
void mark_pending(const veltra::GlobalSignal<std::optional<Notice>>& global) {
  std::optional<Notice> notice = global.peek();
  if (!notice || notice->appeal.kind == AppealStatus::Kind::Pending) return;
  // Replaces the whole status, so the decision time of a rejected appeal goes too.
  notice->appeal = AppealStatus::pending();
  global.set(std::move(notice));
}

}  // namespace

void mark_moderation_appeal_pending() {
  mark_pending(MODERATION_STATE);
  mark_pending(MODERATION_NOTICE);
}

void mark_censor_appeal_pending() { mark_pending(CENSOR_NOTICE); }

void mark_group_lock_appeal_pending() { mark_pending(GROUP_LOCK_NOTICE); }

}  // namespace tavik::ui_flags
