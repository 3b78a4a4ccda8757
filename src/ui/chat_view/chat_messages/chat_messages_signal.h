#pragma once
// The messages of the open chat as its view shows them. In memory only. Main
// thread only.

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::chat_view {

// No equality on purpose: every write notifies, so writing the list back
// re-renders the open chat after its stored list changed. The messages are
// shared with the chat's cached list until either side changes them.
struct ChatMessageList {
  chat_local::SharedMessages items;
};

namespace detail {
inline ChatMessageList no_chat_messages() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<ChatMessageList> CHAT_MESSAGES{detail::no_chat_messages};

}  // namespace tavik::chat_view
