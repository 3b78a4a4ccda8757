/*
 * Answers two composer taps through shared UI flags: one flips the push switch unless law
 * enforcement mode refuses it, the other shows the account's moderation notice when the gate's
 * block is a ban or a restriction.
 */
#include "src/ui/chat_view/composer/notice_and_push_taps.h"

#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/group_lock/group_lock_notice.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "src/ui/state/ui_flags/push_enabled.h"

namespace tavik::chat_view {

void toggle_push_permission() {
  if (toast::refuse_in_le_mode()) return;
  ui_flags::set_push_enabled(!ui_flags::PUSH_ENABLED.peek());
}

void open_account_notice(const PostingGate& gate, std::string_view chat_id) {
  if (!gate.block_notice) return;
  const BlockTag tag = gate.block_notice->tag;
  // A BlockedByMe notice, for instance, ends here without touching the modal.
  if (tag != BlockTag::AccountBan && tag != BlockTag::AccountRestriction) return;
  // The gate read the notice this render; it may have ended since.
  if (const auto block = ui_flags::current_moderation_block())
    ui_flags::show_moderation_block(*block, chat_id);
}

}  // namespace tavik::chat_view
