#pragma once
// FRIEND_TAGS: each friend's tags by account id, stored under
// "app.contacts.friend_tags" and pushed with the user state. Main thread
// only.

#include <map>
#include <set>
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

// The pseudo-tag of an account that is no friend.
inline constexpr std::string_view kNotFriendsYetTag = "Not friends yet";
// What a friend without tags carries.
inline constexpr std::string_view kDefaultFriendTag = "Contact";

// Replaces one account's tags with the presets among them (matched byte for
// byte, each once; a non-empty result replaces the entry, an empty one
// removes it), saves and schedules the user-state push. Nothing for a blank
// id.
void set_friend_tags(std::string_view account_id, std::vector<std::string> tags);

// A non-friend: exactly {"Not friends yet"}. A friend: the stored tags
// without "Not friends yet", else {"Contact"}. Reads FRIEND_TAGS
// (subscribes).
std::set<std::string> friend_tags_for(std::string_view account_id, bool is_friend);

// The presets, in palette order, that the account carries as a friend.
std::vector<std::string> friend_tag_filter_list(std::string_view account_id);

// The contact card's chip: "Not friends yet" toggles for a non-friend and
// does nothing for a friend; a preset does nothing for a non-friend and, for
// a friend, is added, or removed unless it is the only tag. A change is
// saved, the user-state push scheduled and the account's tags posted in the
// background (an empty list when the entry went). Nothing for a blank id.
void toggle_friend_tag(std::string_view account_id, std::string_view tag, bool is_friend);

}  // namespace tavik::friend_state
