/*
 * Works out which direct chats to hide because their peer is blocked. Normally each non-group row
 * is resolved to an account id, which is checked against the user's block list; in Law Enforcement
 * mode the rows are ignored and the inspected account's DM list is matched with its friend graph
 * instead. Both paths return chat ids.
 */
#include "src/ui/chat_list/chat_list_rows/hidden_peers.h"

#include <optional>
#include <set>

#include "src/models/chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::chat_list {

namespace {

// The account of a resolved DM chat id that is not the own one.
std::optional<std::string> peer_in_chat_id(std::string_view chat_id, const std::optional<std::string>& own) {
  if (!models::is_dm_chat_id(chat_id)) return std::nullopt;
  const std::string_view ids = chat_id.substr(models::kDmChatIdPrefix.size());
  const auto dash = ids.find('-');
  const std::string_view a = ids.substr(0, dash);
  const std::string_view b = ids.substr(dash + 1);
  // The own account may stand in either half, so both are tried; an id that names two other
  // accounts, or an unknown own account, yields no peer.
  if (own && a == *own) return std::string(b);
  if (own && b == *own) return std::string(a);
  return std::nullopt;
}

// Goes from the surest source to the weakest. Titles are not unique, so the profile cached under
// one is asked last; a stored number without an account key also falls through to it.
std::optional<std::string> peer_of(const ChatListEntry& row, const std::optional<std::string>& own) {
  if (auto peer = peer_in_chat_id(row.id, own)) return peer;
  if (auto number = chat_open::lookup_dm_peer_account_number(row.id)) {
    if (auto key = chat_open::account_key_for(*number)) return key;
  }
  if (auto profile = api::cached_profile_lookup(row.title); profile && !profile->tavikaccountid().empty()) {
    return profile->tavikaccountid();
  }
  return std::nullopt;
}

}  // namespace

std::set<std::string> hidden_peer_ids(const std::vector<ChatListEntry>& rows) {
  std::set<std::string> hidden;
  if (le_mode::is_le_mode_active()) {
    // The inspected account's blocks, from its friend graph.
    const auto& graph = le_inspect_data::LE_INSPECT_FRIENDS.read();
    const auto& dms = le_inspect_data::LE_INSPECT_DM_CHANNELS.read();
    // Without a loaded friend graph nothing is hidden.
    if (!graph) return hidden;
    const std::set<std::string, std::less<>> blocked(graph->blocked.begin(), graph->blocked.end());
    for (const auto& dm : dms) {
      if (blocked.contains(dm.peer_tavikaccountid)) hidden.insert(dm.channel_id);
    }
    return hidden;
  }
  // Nobody blocked hides nobody: no row's peer is looked up. The read
  // subscribes, so the first block still reaches a mounted list.
  if (friend_state::BLOCKED_USERS.read().empty()) return hidden;
  const std::optional<std::string> own = identity::known_account_id();
  for (const ChatListEntry& row : rows) {
    if (row.is_group) continue;
    if (auto peer = peer_of(row, own); peer && friend_state::is_blocked_user(*peer)) hidden.insert(row.id);
  }
  return hidden;
}

}  // namespace tavik::chat_list
