#pragma once
// The chat list's direct-message entries: the peer's account id and the DM
// chat id of each DM row the list shows. The list writes them when it builds
// its rows; openers that know only a peer look its chat up here. Main
// thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_list {

struct ChatListDmEntry {
  std::string peer_account_id;
  std::string chat_id;
  bool operator==(const ChatListDmEntry&) const = default;
};

namespace detail {
inline std::vector<ChatListDmEntry> no_dm_entries() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<std::vector<ChatListDmEntry>> CHAT_LIST_DM_ENTRIES{detail::no_dm_entries};

// The chat id of the first entry of that peer; none for an empty peer.
std::optional<std::string> chat_list_dm_chat_of(std::string_view peer_account_id);

}  // namespace tavik::chat_list
