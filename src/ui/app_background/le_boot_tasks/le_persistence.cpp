/*
 * Reads and writes the two Law Enforcement records in the client store, the flag as a bool value
 * and the target as a protobuf record.
 */
#include "src/ui/app_background/le_boot_tasks/le_persistence.h"

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::le_boot_tasks {

bool load_le_login_pending() {
  return local_store::get_bool_value(local_store::kLeLoginPendingKey).value_or(false);
}

void save_le_login_pending(bool pending) {
  local_store::store_put_bool(local_store::kLeLoginPendingKey, pending);
}

void save_le_inspecting(const std::optional<store::LeInspectionState>& target) {
  // No target removes the key instead of storing an empty record, so the key's presence alone
  // tells whether something is inspected.
  if (!target) {
    app_client_store::remove_value(local_store::kLeInspectingKey);
    return;
  }
  app_client_store::set_value(local_store::kLeInspectingKey, *target);
}

}  // namespace tavik::le_boot_tasks
