#include "src/ui/state/chat_open/open_dm_from_chat_id.h"

#include <map>
#include <utility>

#include "src/ui/chat_list/dm_entries/chat_list_dm_entries.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/state/chat_open/self_account.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/group_lock/group_lock_notice.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_open {

namespace {

constexpr std::size_t kMaxRemembered = 4096;

// Peer account id -> the DM chat found for it in the chat list.
veltra::GlobalState<std::map<std::string, std::string, std::less<>>> DM_CHATS_BY_PEER;
std::map<std::string, std::string, std::less<>>& chats_by_peer() { return *DM_CHATS_BY_PEER; }

std::optional<std::string> find_chat_of_peer(const std::string& peer) {
  auto& remembered = chats_by_peer();
  if (auto it = remembered.find(peer); it != remembered.end()) return it->second;
  if (auto listed = chat_list::chat_list_dm_chat_of(peer)) {
    remembered.insert_or_assign(peer, *listed);
    while (remembered.size() > kMaxRemembered) remembered.erase(remembered.begin());
    return listed;
  }
  // Not in the list yet: the DM starts under its provisional id.
  return chat_local::dm_chat_id_for_peer(peer);
}

}  // namespace

void open_dm_from_chat_id(ScreenSignal screen, std::string peer_account_id,
                          std::optional<std::string> chat_id, std::string title, std::uint8_t return_tab) {
  if (le_mode::is_le_mode_active()) return;
  if (!chat_id || chat_id->empty()) chat_id = find_chat_of_peer(peer_account_id);

  // Locks are kept per chat, each naming its group; the group map is keyed
  // by group id and cannot answer for a DM chat.
  if (chat_id && dm_genesis::has_dm_genesis_entry(*chat_id)) {
    ui_flags::capture_group_lock_notice(*chat_id);
    return;
  }
  // A DM with oneself has no provisional id: the peer alone can tell.
  const bool own =
      (chat_id && is_self_account(*chat_id)) || identity::signed_in_account_id() == peer_account_id;
  if (own) {
    ui_flags::SELF_NOTES_SYSTEM_VIEW.set(false);
    chat_id = "self";
  }
  if (!chat_id) return;
  open_dm_chat(screen, std::move(*chat_id), std::move(title), ChatCarry{}, return_tab);
}

}  // namespace tavik::chat_open
