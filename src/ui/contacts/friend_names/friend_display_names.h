#pragma once
// The names the friend graph gives accounts. Not stored: the friend-graph
// pull replaces the whole map when it applies a graph; it starts empty and
// sign-out empties it. Main thread only.

#include <functional>
#include <map>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::contacts {

// Account id to display name.
using FriendDisplayNames = std::map<std::string, std::string, std::less<>>;

inline veltra::GlobalSignal<FriendDisplayNames> FRIEND_DISPLAY_NAMES{[] { return FriendDisplayNames{}; }};

}  // namespace tavik::contacts
