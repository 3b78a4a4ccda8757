/*
 * Turns account moderation results into the signals behind the notice, the sign-in request and the
 * send block. A state change passes through apply_moderation_state, which compares it with the
 * state held before; a banned-account notice is raised separately and leaves that state alone.
 */
#include "src/ui/app/ui_flags/moderation_notices.h"

#include <utility>

#include "src/ui/app/ui_flags/ui_flags.h"

namespace tavik::ui_flags {

void set_moderation_notice(const ModerationRecord& record) {
  MODERATION_NOTICE.set(record);
  MODERATION_NOTICE_OPEN.set(true);
}

void apply_moderation_state(bool banned, bool restricted, std::optional<std::int64_t> expires_at_ms,
                            bool permanent, AppealStatus appeal) {
  std::optional<ModerationRecord> next;
  if (banned || restricted) next = ModerationRecord{expires_at_ms, appeal, banned, permanent};

  // Taken before the set below, which would otherwise make every comparison see the new state.
  const std::optional<ModerationRecord> previous = MODERATION_STATE.peek();
  MODERATION_STATE.set(next);
  // Clears only when a state really ends. A clear result with no earlier state leaves a
  // banned-account notice raised on its own in place.
  if (previous && !next) {
    MODERATION_NOTICE.set(std::nullopt);
    BANNED_ACCOUNT_NOTICE.set(std::nullopt);
    MODERATION_NOTICE_OPEN.set(false);
  }
  // Repeating the same record does not reopen a notice that was closed, while a changed expiry or
  // appeal status does.
  if (next && next != previous) set_moderation_notice(*next);
}

void raise_banned_account_notice(std::string message, std::optional<std::string> appeal_token) {
  BANNED_ACCOUNT_NOTICE.set(BannedAccountNotice{std::move(message), std::move(appeal_token)});
  MODERATION_NOTICE_OPEN.set(true);
  SIGN_IN_SCREEN_REQUEST.set(true);
}

// A ban wins when the account is also restricted, as the record keeps only the banned flag.
std::optional<ModerationBlock> current_moderation_block() {
  const std::optional<ModerationRecord>& state = MODERATION_STATE.read();
  if (!state) return std::nullopt;
  return ModerationBlock{
      state->banned ? ModerationBlock::Kind::AccountBanned : ModerationBlock::Kind::AccountRestricted,
      state->permanent, state->expires_at_ms};
}

}  // namespace tavik::ui_flags
