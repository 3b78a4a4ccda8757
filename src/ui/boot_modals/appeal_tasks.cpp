/*
 * Four coroutines that pass a kind, chat id, message number, subject and token to submit_appeal
 * and wait for its answer. Three of them mark the appeal as pending afterwards, so the mark never
 * runs ahead of the answer.
 */
#include "src/ui/boot_modals/appeal_tasks.h"

#include <utility>

#include "src/ui/boot_modals/censor_record_mark.h"
#include "src/ui/state/moderation_flow/moderation_flow.h"
#include "src/ui/state/ui_flags/appeal_markers.h"

namespace tavik::boot_modals {

veltra::Task<bool> appeal_moderation_notice(bool banned, std::string account_id) {
  const bool accepted = co_await moderation_flow::submit_appeal(
      {banned ? "ban" : "restrict", "", 0, std::move(account_id), std::nullopt});
  if (accepted) ui_flags::mark_moderation_appeal_pending();
  co_return accepted;
}

veltra::Task<bool> appeal_banned_account(std::string appeal_token) {
  co_return co_await moderation_flow::submit_appeal({"ban", "", 0, "", std::move(appeal_token)});
}

veltra::Task<bool> appeal_censor_notice(std::string chat_id, std::uint64_t message_id) {
  const auto id = static_cast<std::int64_t>(message_id);
  // The chat id is copied, not moved, because the record mark below needs it after the wait. The
  // message id goes in twice, as a number and as the subject's text.
  const bool accepted = co_await moderation_flow::submit_appeal(
      {"censor", chat_id, id, std::to_string(message_id), std::nullopt});
  if (accepted) {
    mark_censor_record_appeal_pending(chat_id, id);
    ui_flags::mark_censor_appeal_pending();
  }
  co_return accepted;
}

veltra::Task<bool> appeal_group_lock_notice(std::string group_id) {
  const bool accepted =
      co_await moderation_flow::submit_appeal({"group_lock", "", 0, std::move(group_id), std::nullopt});
  if (accepted) ui_flags::mark_group_lock_appeal_pending();
  co_return accepted;
}

}  // namespace tavik::boot_modals
