#pragma once
// The peer's account number of each direct-message chat, stored under
// "app.mls.dm_peer_account_numbers" for the sends and calls that need it,
// and the lookups that find a peer's number from a name. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::chat_open {

inline constexpr std::string_view kDmPeerAccountNumbersKey = "app.mls.dm_peer_account_numbers";

// Read from the store on every use; an absent or undecodable map is empty.
std::optional<std::int64_t> lookup_dm_peer_account_number(std::string_view chat_id);

// Nothing for 0 or when the map already holds that number for the chat.
void remember_dm_peer_account_number(std::string_view chat_id, std::int64_t number);

// "tavikaccountid" + the number; none below 1.
std::optional<std::string> account_key_for(std::int64_t number);

// The stored number of the chat, else the other account of a direct chat's
// id that names the signed-in account, else the friend-graph entry of the
// name (trimmed, leading "@" removed, lower-cased), else the cached profile
// of the name.
std::optional<std::int64_t> peer_account_number(std::string_view chat_id, std::string_view name);

}  // namespace tavik::chat_open
