#pragma once
// The group the chat view shows: the chat view writes it when it opens or
// leaves a group, and the realtime handler reads it to refresh that group on
// reconnect. Empty while no group is open. Main thread only.

#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::open_chat {

inline veltra::GlobalSignal<std::string> OPEN_CHAT_GROUP_ID{[] { return std::string(); }};

}  // namespace tavik::open_chat
