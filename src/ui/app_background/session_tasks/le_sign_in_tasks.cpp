#include "src/ui/app_background/session_tasks/le_sign_in_tasks.h"

#include <cstdint>
#include <optional>

#include "src/ui/app/identity/identity.h"
#include "src/ui/app/le_inspect_data/le_inspect_data.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/app_background/le_boot_tasks/le_persistence.h"
#include "src/ui/app_background/session_tasks/le_login.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::session_tasks {

namespace {

bool le_login_pending() {
  return local_store::get_bool_value(local_store::kLeLoginPendingKey).value_or(false);
}

}  // namespace

veltra::Task<void> finish_pending_le_login() {
  if (!le_login_pending() || !identity::session_or_me_account_id()) co_return;
  auto signed_in = co_await le_login();
  if (!le_login_pending()) co_return;
  le_boot_tasks::save_le_login_pending(false);
  if (signed_in) le_mode::LE_SESSION_ACTIVE.set(true);
}

veltra::Task<void> resume_le_session_on_boot() {
  if (!le_mode::LE_SESSION_ACTIVE.peek()) co_return;
  const std::uint64_t generation = le_inspect_data::le_inspect_generation();
  auto signed_in = co_await le_login();
  // The inspector left the mode or switched inspections while the check ran.
  if (!le_mode::LE_SESSION_ACTIVE.peek() || le_inspect_data::le_inspect_generation() != generation) co_return;
  // A confirmed mode loads the saved target's data again, as choosing it did.
  if (signed_in) {
    if (auto target = le_mode::current_le_inspection()) le_mode::enter_le_inspection(*target);
    co_return;
  }
  le_mode::LE_SESSION_ACTIVE.set(false);
  le_mode::LE_INSPECTING.set(std::nullopt);
  le_boot_tasks::save_le_inspecting(std::nullopt);
  le_inspect_data::clear_le_inspect_data();
  ui_flags::SIGN_IN_SCREEN_REQUEST.set(true);
}

}  // namespace tavik::session_tasks
