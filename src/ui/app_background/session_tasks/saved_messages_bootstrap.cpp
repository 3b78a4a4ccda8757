#include "src/ui/app_background/session_tasks/saved_messages_bootstrap.h"

namespace tavik::session_tasks {

veltra::Task<void> saved_messages_bootstrap_task() {
  auto saved = co_await groups_api::fetch_saved_messages();
  if (!saved) co_return;
  std::set<std::int64_t> ids;
  for (const auto& message : *saved) ids.insert(message.message_id);
  SAVED_MESSAGE_IDS.set(std::move(ids));
  SAVED_MESSAGES.set(std::move(*saved));
}

}  // namespace tavik::session_tasks
