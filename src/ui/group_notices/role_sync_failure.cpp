/*
 * Puts the message into the signal, replacing one still held there.
 */
#include "src/ui/group_notices/role_sync_failure.h"

#include <utility>

namespace tavik::group_notices {

void show_role_sync_failure(std::string message) { ROLE_SYNC_FAILURE.set(std::move(message)); }

}  // namespace tavik::group_notices
