#pragma once
// Reporting an account from its profile card. Main thread only.

#include <optional>
#include <string>

#include "veltra/task.h"

namespace tavik::friend_state {

// Resolves a missing account id from the handle; without one it shows the
// report result "Couldn’t submit report" and sends nothing. An accepted
// report marks the account in REPORTED_USERS (saved, user-state push
// scheduled); any other outcome leaves the set alone.
veltra::Task<void> report_profile_task(std::optional<std::string> account_id, std::string handle);

}  // namespace tavik::friend_state
