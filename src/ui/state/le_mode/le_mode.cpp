#include "src/ui/state/le_mode/le_mode.h"

#include "client_store/typed_access.h"
#include "src/ui/app_background/le_boot_tasks/le_persistence.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "veltra/hook_registry.h"
#include "veltra/spawn.h"

namespace tavik::le_mode {

bool load_le_session_active() {
  return local_store::get_bool_value(local_store::kLeSessionActiveKey).value_or(false);
}

std::optional<LeInspectionState> load_le_inspecting() {
  return app_client_store::get_value<LeInspectionState>(local_store::kLeInspectingKey);
}

bool is_le_mode_active() { return LE_SESSION_ACTIVE.read(); }

bool is_le_inspecting() { return LE_INSPECTING.read().has_value(); }

bool le_writes_refused() { return LE_SESSION_ACTIVE.peek() && LE_INSPECTING.peek().has_value(); }

std::optional<LeInspectionState> current_le_inspection() { return LE_INSPECTING.read(); }

void save_le_session_active(bool on) { local_store::store_put_bool(local_store::kLeSessionActiveKey, on); }

namespace {
LeModeHooks& hooks() {
  static LeModeHooks installed;
  return installed;
}
}  // namespace

void exit_le_mode() {
  le_boot_tasks::save_le_login_pending(false);
  LE_SESSION_ACTIVE.set(false);
  LE_INSPECTING.set(std::nullopt);
  le_boot_tasks::save_le_inspecting(std::nullopt);
  le_inspect_data::clear_le_inspect_data();
  if (hooks().resume_writes) hooks().resume_writes();
}

void install_le_mode_hooks(LeModeHooks installed) { hooks() = std::move(installed); }

VELTRA_REGISTER_HOOKS(LeModeHooks, &hooks(), start_inspection_load, resume_writes);

void enter_le_inspection(const LeInspectionState& target) {
  // Clearing first also makes every load still running for the previous
  // target stale.
  le_inspect_data::clear_le_inspect_data();
  const std::uint64_t generation = le_inspect_data::le_inspect_generation();
  LE_INSPECTING.set(target);
  le_boot_tasks::save_le_inspecting(target);
  if (!hooks().start_inspection_load) return;
  // The load owns itself: the screen that chose the target may be replaced
  // at once. The generation ends it when the inspection changes.
  veltra::spawn_detached(hooks().start_inspection_load(target, generation));
}

}  // namespace tavik::le_mode
