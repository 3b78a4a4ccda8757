#pragma once
// Who may act in a direct chat: its two members, the user and the peer the
// client knows for it. Main thread only.

#include <string_view>

namespace tavik::call_runtime::detail {

// Whether `account` is neither the signed-in account nor the chat's peer, in
// a direct chat whose peer the client knows; logged as `what` ("message",
// "reaction", "typing") dropped. The service relays nobody else's frames, and
// what comes from anyone else is dropped here too. A chat whose peer nothing
// names (and every group, whose member list the client holds only in part)
// is taken as it comes.
bool from_outside_dm(std::string_view channel, std::string_view account, std::string_view what);

}  // namespace tavik::call_runtime::detail
