#pragma once
// The chat view's process-wide values. Both are per-account: the sign-out
// reset brings them back to their initial values. Main thread only.

#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_view {

namespace detail {
inline std::string no_open_group() { return {}; }
inline std::string default_chat_background() { return "background: var(--tc-bg-primary);"; }
}  // namespace detail

// The group of the chat that is open, empty while none is. The chat view
// writes it when it opens a group's chat and clears it when it leaves; the
// realtime handler refreshes that group's channels on group events.
inline veltra::GlobalSignal<std::string> OPEN_CHAT_GROUP_ID{detail::no_open_group};

// CSS declarations appended to the message scroll area's style.
inline veltra::GlobalSignal<std::string> CHAT_BACKGROUND_STYLE{detail::default_chat_background};

}  // namespace tavik::chat_view
