#pragma once
// Tasks that start direct-message channels from outside a chat: resolving a
// peer's DM room and loading the first page of a DM channel's history.
// (The per-chat peer hints live with the DM resolution.) Main thread only.

#include <optional>
#include <string>

#include "veltra/task.h"

namespace tavik::history_sync {

// Resolves the peer's DM room by user name; the resolution stores the route.
veltra::Task<void> resolve_dm_for_peer_task(std::optional<std::string> peer_account_key);

// Fetches the newest 100 rows of the channel and merges them into its stored
// list (own rows marked outgoing); new rows re-render the open chat and the
// readers of the received DM channels (the chat list's rows). Returns the
// number of new rows, 0 also when the service refused the channel; none when
// no page came for another reason (signed out, a transport failure, a 5xx),
// so the page is still owed.
veltra::Task<std::optional<std::size_t>> bootstrap_dm_history(std::string channel_id,
                                                              std::optional<std::string> own_account_key);

}  // namespace tavik::history_sync
