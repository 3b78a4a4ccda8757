// The peer of a direct call as the call shows it: its label, its account and
// its picture, from the chat's origin record, its row in the chat list and
// the cached profiles.

#include "src/models/white_space.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/state/inbound_dm_records/dm_peer_account.h"

namespace tavik::call_engine {

std::string peer_label(const std::string& channel_id, const std::string& fallback) {
  if (const auto genesis = api::dm_genesis_for(channel_id)) {
    if (auto name = models::trimmed(genesis->peer_display()); !name.empty()) return name;
    std::string username = models::trimmed(genesis->peer_username());
    username.erase(0, username.find_first_not_of('@'));
    if (username.find_first_not_of('@') == std::string::npos) username.clear();
    if (!username.empty()) return "@" + username;
  }
  // The chat's row as the list draws it, read from the chat's DM record: a
  // chat the service listed (its id the service's own) has no origin record.
  if (const auto row = chat_list::listed_chat_entry(channel_id)) {
    if (auto title = models::trimmed(row->title); !title.empty()) return title;
  }
  return fallback;
}

std::string dm_peer_avatar_url(const std::string& channel_id) {
  if (const auto peer = inbound_dm_records::dm_peer_account_id(channel_id)) {
    if (const auto contact = api::cached_profile(*peer)) {
      if (auto url = models::trimmed(contact->avatar_url()); !url.empty()) return url;
    }
  }
  const auto genesis = api::dm_genesis_for(channel_id);
  return genesis ? models::trimmed(genesis->peer_avatar_url()) : std::string();
}

}  // namespace tavik::call_engine
