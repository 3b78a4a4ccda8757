#pragma once
// FRIEND_TAGS: each friend's tags by account id, stored under
// "app.contacts.friend_tags" and pushed with the user state. Main thread
// only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"

namespace tavik::friend_state {

inline constexpr std::string_view kFriendTagsKey = "app.contacts.friend_tags";

using FriendTags = std::map<std::string, std::vector<std::string>>;

// The stored map; absent or undecodable reads as empty.
FriendTags load_friend_tags();
void save_friend_tags(const FriendTags& tags);

inline app_client_store::StoredSignal<FriendTags> FRIEND_TAGS{load_friend_tags, save_friend_tags};

// Replaces one account's tags (an empty list removes its entry), saves and
// schedules the user-state push. Nothing for a blank id.
void set_friend_tags(std::string_view account_id, std::vector<std::string> tags);

}  // namespace tavik::friend_state
