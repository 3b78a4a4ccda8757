#include "src/ui/chat_view/history_sync/chat_side_loads.h"

namespace tavik::history_sync {

veltra::Task<void> load_pins(std::string /*chat*/) { co_return; }
veltra::Task<void> load_saved_messages() { co_return; }
veltra::Task<void> load_friend_events() { co_return; }
veltra::Task<void> report_chat_read(std::string /*chat*/, std::int64_t /*message_id*/) { co_return; }
veltra::Task<void> lookup_account_by_username(std::string /*username*/) { co_return; }
veltra::Task<void> lookup_account_name_into(std::string /*username*/,
                                            veltra::Signal<std::string> /*target*/) {
  co_return;
}

}  // namespace tavik::history_sync
