#pragma once
// The accounts the user blocked, and the accounts that blocked the user:
// friend-state sets of account ids under "app.contacts.blocked_users.by_tavikaccountid" and
// "app.contacts.incoming_blocks.by_tavikaccountid", kept by the friend-graph
// sync, and the user's own block and unblock of one account. Main thread
// only.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/contact_card/friend_state/id_sets.h"
#include "veltra/task.h"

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

// Enters BLOCKED_USERS (trimmed; a blank id changes nothing), stores the set
// (even when the id was there) and schedules the user-state push.
void add_blocked_user(std::string_view account_id);

// Leaves BLOCKED_USERS (trimmed; a blank id changes nothing), stores the set
// and schedules the user-state push.
void remove_blocked_user(std::string_view account_id);

// Writes the whole set under its key again; schedules no push.
void save_blocked_users();

// Sends the friendship action "block" or "unblock" for `peer`, from the
// chat `chat_id`: true once the service accepted it; a failure is logged
// as "#friendship/<action> POST failed for " with the peer and the error.
veltra::Task<bool> send_block_action(std::string chat_id, std::string peer, std::string action);

}  // namespace tavik::friend_state
