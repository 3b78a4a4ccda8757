#pragma once
// The stored state of a Law Enforcement sign-in and inspection: the pending
// sign-in flag ("app.le.login_pending") and the inspection target
// ("app.le.inspecting", absent while nothing is inspected).

#include <optional>

#include "src/ui/local_store/proto/le_inspection.pb.h"

namespace tavik::le_boot_tasks {

// "app.le.login_pending"; absent or undecodable reads false.
bool load_le_login_pending();

// Stores the flag as a BoolValue.
void save_le_login_pending(bool pending);

// Stores the target, or removes the key for none.
void save_le_inspecting(const std::optional<store::LeInspectionState>& target);

}  // namespace tavik::le_boot_tasks
