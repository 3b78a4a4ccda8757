#pragma once
// The other account of a direct chat, as the client knows it. Main thread
// only.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::inbound_dm_records {

// The peer the service lists with the chat (its received DM record), else
// the one the chat's origin record or its "app-dm:" id names, as
// "tavikaccountid<n>". None for a group, the own notes, or a chat whose peer
// nothing names.
std::optional<std::string> dm_peer_account_id(std::string_view chat_id);

}  // namespace tavik::inbound_dm_records
