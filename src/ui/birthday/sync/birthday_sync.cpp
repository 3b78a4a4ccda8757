/*
 * Checks a chosen date, stores it locally and sends it to the service. set_birthday makes all its
 * refusals before its first write, then starts post_birthday as a session task and returns without
 * waiting, so success means stored and not yet received. post_birthday ends quietly at the first
 * step that fails.
 */
#include "src/ui/birthday/sync/birthday_sync.h"

#include <fmt/format.h>

#include "src/ui/birthday/birthday.h"
#include "src/ui/chat_messages_api/account/account_writes.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::birthday {

std::optional<std::string> set_birthday(std::uint32_t day, std::uint32_t month, std::int32_t year,
                                        std::function<void()> on_posted) {
  if (toast::refuse_in_le_mode()) return std::string(toast::kLeModeRefusal);
  if (month < 1 || month > 12) return std::string(kMonthError);
  if (year < 0 || year > 9999) return std::string(kYearError);
  // Needs the month and year already checked above. For February 1900 it gives 28, so day 29 is
  // refused.
  const std::uint32_t days = days_in_month(year, month);
  if (day < 1 || day > days) return fmt::format("Day must be between 1 and {} for month {}.", days, month);

  std::string text = format_birthday(year, month, day);
  if (text != PROFILE_BIRTHDAY.peek()) {
    PROFILE_BIRTHDAY.set(text);  // writes app.profile.birthday
    store_birthday_set_at_ms(veltra::wall_clock_unix_ms());
    user_state_sync::schedule_user_state_push();
  }
  set_birthday_flag();
  identity::spawn_for_session(post_birthday(std::move(text), std::move(on_posted)));
  return std::nullopt;
}

veltra::Task<void> post_birthday(std::string text, std::function<void()> on_posted) {
  if (le_mode::is_le_inspecting() || !api::auth_token()) co_return;
  auto answer = co_await api::set_dob(std::move(text));
  if (!answer) co_return;
  // Awaited before the callback, so `on_posted` runs after the refresh has finished.
  co_await me_sync::sync_me();
  if (on_posted) on_posted();
}

}  // namespace tavik::birthday
