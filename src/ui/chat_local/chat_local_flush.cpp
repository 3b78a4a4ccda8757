#include "src/ui/chat_local/chat_local_flush.h"

#include "client_store/flush_hook.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_local_state.h"
#include "src/ui/chat_local/chat_messages_writer.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/time.h"

namespace tavik::chat_local {

namespace {

// Takes the pending lists whole; saves made while they are written collect anew.
void write_pending_lists() {
  auto& state = detail::chat_local_state();
  detail::PendingLists taken;
  taken.swap(state.pending);
  state.pending_stamps.clear();
  app_client_store::StringMap<SharedMessages> kept;
  kept.swap(state.kept_lists);
  for (auto& [chat_id, messages] : taken) write_chat_messages(chat_id, std::move(messages).take());
  for (auto& [chat_id, list] : kept) {
    if (!taken.contains(chat_id)) detail::write_kept_list(chat_id, std::move(list));
  }
}

}  // namespace

void flush_chat_local_now() {
  write_pending_lists();
  auto& state = detail::chat_local_state();
  if (state.recency_changed && state.recency) {
    app_client_store::set_value(local_store::kRecencyIndexKey, *state.recency);
    state.recency_changed = false;
  }
}

veltra::Task<void> flush_chat_local_loop() {
  app_client_store::set_flush_hook(flush_chat_local_now);
  auto& saves = detail::chat_list_saves();
  for (;;) {
    co_await saves.wait();
    // The store's hook may have taken them already (or the account that saved them is gone).
    if (detail::chat_local_state().pending.empty() && detail::chat_local_state().kept_lists.empty()) continue;
    co_await veltra::sleep(kChatFlushDelayMs);
    // The lists taken now include every save (and keep) so far.
    saves.forget_kept();
    write_pending_lists();
  }
}

}  // namespace tavik::chat_local
