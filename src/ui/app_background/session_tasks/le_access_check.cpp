/*
 * Answers each check with the same refusal text, without awaiting anything.
 */
#include "src/ui/app_background/session_tasks/le_access_check.h"

namespace tavik::session_tasks {

veltra::Task<std::expected<void, std::string>> check_le_access() {
  co_return std::unexpected(std::string("Law Enforcement access cannot be checked yet."));
}

}  // namespace tavik::session_tasks
