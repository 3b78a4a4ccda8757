#pragma once
// The inspector's access check that both Law Enforcement sign-in tasks await.
// Main thread only.

#include <expected>
#include <string>

#include "veltra/task.h"

namespace tavik::session_tasks {

// Nothing on success, else why the service refused. The Law Enforcement
// sign-in request is not built yet, so every check fails: a pending sign-in
// then ends as an ordinary account, and a mode resumed at start-up is left.
veltra::Task<std::expected<void, std::string>> check_le_access();

}  // namespace tavik::session_tasks
