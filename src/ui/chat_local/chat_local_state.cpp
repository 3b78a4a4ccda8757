#include "src/ui/chat_local/chat_local_state.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_local {

namespace {
// The pending lists and the loaded index are the signed-in account's.
veltra::GlobalState<detail::ChatLocalState> CHAT_LOCAL;
}  // namespace

detail::ChatLocalState& detail::chat_local_state() { return *CHAT_LOCAL; }

}  // namespace tavik::chat_local
