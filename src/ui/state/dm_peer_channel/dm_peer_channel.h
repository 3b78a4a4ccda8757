#pragma once
// The other account of a direct message. Main thread only (it may read the
// own account id from the store).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::dm_peer {

// The peer's account number: from the peer text when that is a canonical
// account id, else from the chat id ("app-dm:" or "app-id-dm:" followed by
// two canonical ids) as the one that is not the own account. None when
// neither names a peer.
std::optional<std::int64_t> resolve_dm_peer_channel(std::string_view chat_id,
                                                    std::optional<std::string_view> peer_text);

// The peer's account number as text, from an account id or a direct-message
// chat id; empty when it names no peer.
std::string dm_peer_channel_text(std::string_view peer);

}  // namespace tavik::dm_peer
