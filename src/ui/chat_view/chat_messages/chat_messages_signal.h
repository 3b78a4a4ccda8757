#pragma once
// The messages of the open chat as its view shows them. In memory only. Main
// thread only.

#include <vector>

#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// No equality on purpose: every write notifies, so writing the list back
// re-renders the open chat after its stored list changed.
struct ChatMessageList {
  std::vector<wire::ChatMessage> items;
};

namespace detail {
inline ChatMessageList no_chat_messages() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<ChatMessageList> CHAT_MESSAGES{detail::no_chat_messages};

}  // namespace tavik::chat_view
