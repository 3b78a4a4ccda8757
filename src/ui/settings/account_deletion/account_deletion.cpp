/*
 * Turns the page's clicks and the service's answers into writes on the shared DeletionState
 * signals, which the page renders from. The schedule and cancel handlers peek at an in-flight
 * flag, raise it and spawn a task; the task awaits the service, writes the outcome and lowers the
 * flag last. The status effect runs a task of the same shape without a flag, and it can raise
 * deletion_pending but not lower it; a successful cancel does that.
 */
#include "src/ui/settings/account_deletion/account_deletion.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/account_deletion.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/vdom/hooks.h"

namespace tavik::account_deletion {

namespace {

constexpr double kDayMs = 86'400'000.0;

}  // namespace

DeletionState use_deletion_state() {
  using veltra::use_signal;
  return DeletionState{
      .deletion_pending = use_signal(false),
      .deletion_days_text_value = use_signal([] { return std::string(); }),
      .deletion_message = use_signal([] { return std::string(); }),
      .delete_confirm_text = use_signal([] { return std::string(); }),
      .delete_modal_open = use_signal(false),
      .deletion_scheduling = use_signal(false),
      .deletion_cancelling = use_signal(false),
  };
}

void use_deletion_status(const DeletionState& state) {
  veltra::use_effect([state] {
    // Detached: leaving the page does not cancel a request; a late answer
    // writes into state nobody shows any more, which does nothing.
    identity::spawn_for_session([state]() -> veltra::Task<void> {
      auto answer = co_await api::fetch_account_deletion_state();
      if (!answer || !answer->pending()) co_return;
      // The days text goes in before the flag, so the notice that the flag brings up already has
      // its text.
      state.deletion_days_text_value.set(deletion_days_text(answer->deletion_at_ms()));
      state.deletion_pending.set(true);
    });
  });
}

bool confirm_text_matches(std::string_view typed) {
  return models::ascii_equal_ignoring_case(models::trim_white_space(typed), "confirm");
}

std::string deletion_days_text(std::int64_t deletion_at_ms, std::int64_t now_ms) {
  // In doubles, as the difference of two extreme times overflows 64 bits.
  const double days = std::ceil((static_cast<double>(deletion_at_ms) - static_cast<double>(now_ms)) / kDayMs);
  // Zero and negative results end here, so a time already passed is not shown as a negative count.
  if (days < 1) return "shortly";
  if (days == 1) return "in 1 day";
  return fmt::format("in {:.0f} days", days);
}

std::string deletion_days_text(std::int64_t deletion_at_ms) {
  return deletion_days_text(deletion_at_ms, models::now_unix_ms());
}

void on_delete_confirm_input(const DeletionState& s, std::string value) {
  s.delete_confirm_text.set(std::move(value));
}

void on_delete_account_click(const DeletionState& s) {
  if (s.deletion_scheduling.peek() || !confirm_text_matches(s.delete_confirm_text.peek())) return;
  s.deletion_message.set({});
  s.delete_modal_open.set(true);
}

void on_confirm_delete_click(const DeletionState& s) {
  if (s.deletion_scheduling.peek()) return;
  // Raised before the spawn, so a second click returns at the check above even if the task has not
  // started yet.
  s.deletion_scheduling.set(true);
  identity::spawn_for_session([s]() -> veltra::Task<void> {
    auto answer = co_await api::request_account_deletion();
    if (answer) {
      s.deletion_days_text_value.set(deletion_days_text(answer->deletion_at_ms()));
      // A later cancel brings the form back, and it then starts with an empty field. The failure
      // branch leaves the typed text, so a retry needs no retyping.
      s.delete_confirm_text.set({});
      s.deletion_message.set({});
      s.delete_modal_open.set(false);
      s.deletion_pending.set(true);
    } else {
      s.deletion_message.set(std::string(kScheduleFailed));
      s.delete_modal_open.set(false);
    }
    // Lowered on both outcomes. Until then on_keep_account_click refuses to close the dialog, so
    // the task has to close it itself.
    s.deletion_scheduling.set(false);
  });
}

void on_keep_account_click(const DeletionState& s) {
  if (!s.deletion_scheduling.peek()) s.delete_modal_open.set(false);
}

void on_cancel_deletion_click(const DeletionState& s) {
  if (s.deletion_cancelling.peek()) return;
  s.deletion_cancelling.set(true);
  identity::spawn_for_session([s]() -> veltra::Task<void> {
    if (co_await api::cancel_account_deletion()) {
      s.deletion_pending.set(false);
      s.deletion_message.set(std::string(kCancelled));
    } else {
      s.deletion_message.set(std::string(kCancelFailed));
    }
    s.deletion_cancelling.set(false);
  });
}

}  // namespace tavik::account_deletion
