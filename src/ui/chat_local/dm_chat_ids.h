#pragma once
// Chat ids that name the signed-in account: the direct-message id built from
// a peer, and the own notes chat. (Recognising a direct-message chat id from
// its text alone is models::is_dm_chat_id.) Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::chat_local {

inline constexpr std::string_view kPeerDmChatIdPrefix = "app-id-dm:";

// "app-id-dm:" + the two canonical account ids, own and peer, in byte order,
// joined by "-"; none when the peer id or the own id is not canonical, when
// no own id is known (the session's, else the cached account record's), or
// when the peer is the own account.
std::optional<std::string> dm_chat_id_for_peer(std::string_view peer_id);

// The other account of a direct-message chat id ("app-dm:" or "app-id-dm:"
// with the own id on one side); none otherwise.
std::optional<std::string> dm_peer_id(std::string_view chat_key);

// "app-dm:" + own id + "-" + own id; none when nobody is signed in.
std::optional<std::string> self_notes_chat_id();

}  // namespace tavik::chat_local
