#include "src/ui/app_background/session_tasks/saved_messages_bootstrap.h"

#include <set>
#include <utility>

#include "src/ui/app/user_content/saved_messages.h"
#include "src/ui/groups_api/saved_messages.h"

namespace tavik::session_tasks {

veltra::Task<void> saved_messages_bootstrap_task() {
  auto saved = co_await groups_api::fetch_saved_messages();
  if (!saved) co_return;
  std::set<std::int64_t> ids;
  for (const auto& message : *saved) ids.insert(message.message_id);
  user_content::SAVED_MESSAGE_IDS.set(std::move(ids));
  user_content::SAVED_MESSAGES.set(std::move(*saved));
}

}  // namespace tavik::session_tasks
