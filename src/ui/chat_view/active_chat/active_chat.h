#pragma once
// Whether the chat view is showing a chat, and which one. In memory only;
// the sign-out reset brings both back to "none". Main thread only.

#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_view {

namespace detail {
inline bool no_active_chat() { return false; }
inline std::optional<std::string> no_open_chat_id() { return std::nullopt; }
}  // namespace detail

// True while a chat view is mounted on a conversation.
inline veltra::GlobalSignal<bool> CHAT_VIEW_ACTIVE{detail::no_active_chat};

// The chat id of the conversation the chat view last opened; none after the
// active chat was reset.
inline veltra::GlobalSignal<std::optional<std::string>> OPEN_CHAT_ID{detail::no_open_chat_id};

}  // namespace tavik::chat_view
