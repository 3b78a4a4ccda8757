#pragma once
// Opening a direct message from a list entry that names a peer. Main thread
// only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/state/chat_open/chat_open.h"

namespace tavik::chat_open {

// Nothing in Law Enforcement mode. The chat is the entry's own id, else the
// one remembered for the peer, else the chat list's DM entry of the peer,
// else the peer's provisional id. A chat of a locked group shows the
// group-lock notice instead; a chat whose peer is the user opens the own
// notes (in their chat view, not their System view).
void open_dm_from_chat_id(ScreenSignal screen, std::string peer_account_id,
                          std::optional<std::string> chat_id, std::string title, std::uint8_t return_tab);

}  // namespace tavik::chat_open
