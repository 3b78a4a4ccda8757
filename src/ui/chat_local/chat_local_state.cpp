#include "src/ui/chat_local/chat_local_state.h"

#include "veltra/main_thread.h"

namespace tavik::chat_local {

detail::ChatLocalState& detail::chat_local_state() {
  veltra::assert_main_thread("chat-local caches");
  static auto* state = new ChatLocalState;
  return *state;
}

}  // namespace tavik::chat_local
