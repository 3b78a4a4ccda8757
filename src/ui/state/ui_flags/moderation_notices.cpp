/*
 * Keeps the account's moderation record and the modal that shows it in step, and words the notice
 * for refused profile edits. A verdict goes into MODERATION_STATE, and its difference from the
 * previous record decides whether the modal opens, closes or stays. The profile functions read
 * that same record as a block.
 */
#include "src/ui/state/ui_flags/moderation_notices.h"

#include <utility>

#include "src/models/clock.h"
#include "src/ui/state/ui_flags/report_result.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::ui_flags {

void set_moderation_notice(const ModerationRecord& record) {
  MODERATION_NOTICE.set(record);
  MODERATION_NOTICE_OPEN.set(true);
}

void apply_moderation_state(bool banned, bool restricted, std::optional<std::int64_t> expires_at_ms,
                            bool permanent, AppealStatus appeal) {
  std::optional<ModerationRecord> next;
  if (banned || restricted) next = ModerationRecord{expires_at_ms, appeal, banned, permanent};

  // A copy, taken before the next line overwrites the signal.
  const std::optional<ModerationRecord> previous = MODERATION_STATE.peek();
  MODERATION_STATE.set(next);
  // Without an earlier record nothing is closed, so a banned notice raised on its own stays up.
  if (previous && !next) {
    MODERATION_NOTICE.set(std::nullopt);
    BANNED_ACCOUNT_NOTICE.set(std::nullopt);
    MODERATION_NOTICE_OPEN.set(false);
  }
  // The comparison covers the appeal too, so a change from not appealed to pending shows the modal
  // again, while an identical verdict does not reopen it.
  if (next && next != previous) set_moderation_notice(*next);
}

// Leaves MODERATION_STATE alone, so current_moderation_block does not change through this call.
void raise_banned_account_notice(std::string message, std::optional<std::string> appeal_token) {
  BANNED_ACCOUNT_NOTICE.set(BannedAccountNotice{std::move(message), std::move(appeal_token)});
  MODERATION_NOTICE_OPEN.set(true);
  SIGN_IN_SCREEN_REQUEST.set(true);
}

std::optional<ModerationBlock> current_moderation_block() {
  const std::optional<ModerationRecord>& state = MODERATION_STATE.read();
  if (!state) return std::nullopt;
  return ModerationBlock{
      state->banned ? ModerationBlock::Kind::AccountBanned : ModerationBlock::Kind::AccountRestricted,
      state->permanent, state->expires_at_ms};
}

std::optional<ModerationBlock> read_profile_notice_flag() { return current_moderation_block(); }

std::pair<std::string, std::string> profile_restriction_texts(const ModerationBlock& block) {
  const bool banned = block.kind == ModerationBlock::Kind::AccountBanned;
  const std::string kind = banned ? "banned" : "restricted";
  std::string title = banned ? "Account banned" : "Account restricted";
  std::string until;
  // Permanent wins over an end date. A restriction ending at 1'800'000'000'000 reads "restricted
  // until Jan 15, 2027"; with no end, or one that cannot be converted, the sentence names none.
  if (block.permanent) {
    until = " permanently";
  } else if (block.expires_at_ms) {
    if (auto end = models::datetime_from_unix_ms(*block.expires_at_ms))
      until = " until " + models::format_utc_datetime(*end, "%b %-d, %Y");
  }
  return {std::move(title), "Your account is " + kind + until + ", so your profile can't be changed."};
}

void show_profile_restriction_notice(const ModerationBlock& block) {
  auto [title, body] = profile_restriction_texts(block);
  show_report_result(std::move(title), std::move(body));
}

}  // namespace tavik::ui_flags
