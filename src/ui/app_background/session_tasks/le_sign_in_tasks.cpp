/*
 * Both tasks await the service and then look at the shared state again before writing, since the
 * user may have left the mode or chosen another target in between. The first ends a pending
 * sign-in; the second keeps, restarts or leaves a mode that is already on.
 */
#include "src/ui/app_background/session_tasks/le_sign_in_tasks.h"

#include <cstdint>
#include <optional>

#include "src/ui/app_background/le_boot_tasks/le_persistence.h"
#include "src/ui/le_api/le_requests.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::session_tasks {

namespace {

// An inspection counts as the same only with equal account, username and case: one account under
// "case-1" and "case-2" is two targets.
bool same_target(const store::LeInspectionState& a, const store::LeInspectionState& b) {
  return a.target_tavikaccountid() == b.target_tavikaccountid() &&
         a.target_username() == b.target_username() && a.case_ref() == b.case_ref();
}

}  // namespace

veltra::Task<void> complete_le_login_pending() {
  if (!le_boot_tasks::load_le_login_pending() || !identity::session_or_me_account_id()) co_return;
  auto signed_in = co_await le_api::le_login();
  if (!le_boot_tasks::load_le_login_pending()) co_return;
  // Lowered before the result is looked at, so a failed sign-in is used up too and does not run
  // again at the next session change.
  le_boot_tasks::save_le_login_pending(false);
  if (signed_in) le_mode::LE_SESSION_ACTIVE.set(true);
}

veltra::Task<void> resume_le_session_on_boot() {
  if (!le_mode::LE_SESSION_ACTIVE.peek()) co_return;
  // Generation and target are taken before the first await, as the later comparisons need the
  // values from the start of the task.
  const std::uint64_t generation = le_inspect_data::le_inspect_generation();
  const std::optional<store::LeInspectionState> saved = le_mode::LE_INSPECTING.peek();
  auto signed_in = co_await le_api::le_login();
  // The inspector left the mode or switched inspections while the check ran.
  if (!le_mode::LE_SESSION_ACTIVE.peek() || le_inspect_data::le_inspect_generation() != generation) co_return;
  if (!signed_in) {
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_mode::LE_INSPECTING.set(std::nullopt);
    le_boot_tasks::save_le_inspecting(std::nullopt);
    le_inspect_data::clear_le_inspect_data();
    ui_flags::SIGN_IN_SCREEN_REQUEST.set(true);
    co_return;
  }
  if (!saved) co_return;
  // The service logs the inspection again before its data is read; a refusal
  // keeps the target, without data.
  auto started = co_await le_api::le_inspect_start(saved->target_tavikaccountid(), saved->case_ref());
  if (!started) co_return;
  // The restart was a second await, so the target is read once more; one that was cleared or
  // replaced meanwhile is not entered.
  const std::optional<store::LeInspectionState> now = le_mode::LE_INSPECTING.peek();
  if (now && same_target(*now, *saved)) le_mode::enter_le_inspection(*saved);
}

}  // namespace tavik::session_tasks
