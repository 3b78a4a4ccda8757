/*
 * Fetches the saved messages once and moves a successful answer into the user-content state; a
 * failed fetch never reaches that state.
 */
#include "src/ui/app_background/session_tasks/saved_messages_bootstrap.h"

#include <utility>

#include "src/ui/groups_api/saved_messages.h"
#include "src/ui/state/user_content/saved_messages.h"

namespace tavik::session_tasks {

veltra::Task<void> saved_messages_bootstrap_task() {
  auto saved = co_await groups_api::fetch_saved_messages();
  if (saved) user_content::apply_saved_messages(std::move(*saved));
}

}  // namespace tavik::session_tasks
