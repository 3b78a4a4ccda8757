#include "src/ui/chat_local/chat_local_state.h"

#include "client_store/flush_request.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_local {

namespace {
// The pending lists and the loaded index are the signed-in account's.
veltra::GlobalState<detail::ChatLocalState> CHAT_LOCAL;
}  // namespace

detail::ChatLocalState& detail::chat_local_state() { return *CHAT_LOCAL; }

veltra::Notify& detail::chat_list_saves() {
  static auto* saves = new veltra::Notify;
  return *saves;
}

void detail::note_chat_list_saved() {
  chat_list_saves().notify();
  app_client_store::request_flush();
}

void detail::note_recency_changed() {
  chat_local_state().recency_changed = true;
  app_client_store::request_flush();
}

}  // namespace tavik::chat_local
