#pragma once
// The accounts the user blocked, and the accounts that blocked the user:
// friend-state sets of account ids under "app.contacts.blocked_users.by_tavikaccountid" and
// "app.contacts.incoming_blocks.by_tavikaccountid", kept by the friend-graph
// sync. Here they are only read. Main thread only.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/contact_card/friend_state/id_sets.h"

namespace tavik::friend_state {

inline constexpr std::string_view kBlockedUsersKey = "app.contacts.blocked_users.by_tavikaccountid";
inline constexpr std::string_view kIncomingBlocksKey = "app.contacts.incoming_blocks.by_tavikaccountid";

inline app_client_store::StoredSignal<std::set<std::string>> BLOCKED_USERS{load_ids<&kBlockedUsersKey>,
                                                                           store_ids<&kBlockedUsersKey>};

inline app_client_store::StoredSignal<std::set<std::string>> INCOMING_BLOCKS{load_ids<&kIncomingBlocksKey>,
                                                                             store_ids<&kIncomingBlocksKey>};

// True when the trimmed id is in BLOCKED_USERS; none or a blank id is not
// blocked. Reads BLOCKED_USERS (subscribes).
bool is_blocked_user(std::optional<std::string_view> account_id);

// True when the trimmed id is in INCOMING_BLOCKS (that account blocked the
// user); none or a blank id is not. Reads INCOMING_BLOCKS (subscribes).
bool is_blocking_me(std::optional<std::string_view> account_id);

}  // namespace tavik::friend_state
