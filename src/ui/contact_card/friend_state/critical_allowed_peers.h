#pragma once
// The peers the user lets through in critical situations
// (CRITICAL_ALLOWED_PEERS), stored under
// "app.contacts.critical_allowed_peers.by_tavikaccountid" as a StringSetValue
// and carried by the user-state push. Main thread only.

#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/contact_card/friend_state/id_sets.h"

namespace tavik::friend_state {

inline constexpr std::string_view kCriticalAllowedPeersKey =
    "app.contacts.critical_allowed_peers.by_tavikaccountid";

// Absent or undecodable reads as empty.
inline app_client_store::StoredSignal<std::set<std::string>> CRITICAL_ALLOWED_PEERS{
    load_ids<&kCriticalAllowedPeersKey>, store_ids<&kCriticalAllowedPeersKey>};

}  // namespace tavik::friend_state
