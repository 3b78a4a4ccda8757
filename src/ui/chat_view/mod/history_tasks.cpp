#include "src/ui/chat_view/mod/history_tasks.h"

namespace tavik::chat_view {

veltra::Task<void> load_chat_history_page(ChatViewState /*state*/, std::string /*chat*/) { co_return; }
veltra::Task<void> load_history_around(ChatViewState /*state*/, std::string /*chat*/,
                                       std::int64_t /*message_id*/) {
  co_return;
}
veltra::Task<void> load_older_history(ChatViewState /*state*/, std::string /*chat*/,
                                      std::int64_t /*cursor*/) {
  co_return;
}

}  // namespace tavik::chat_view
