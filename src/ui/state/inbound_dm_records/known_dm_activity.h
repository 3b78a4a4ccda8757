#pragma once
// What the received direct-message records know of each chat's newest
// message, for the catch-up after a reconnect. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavik::inbound_dm_records {

// (chat id, msg_id) of every INBOUND_DM_MESSAGES entry, then (chat id,
// last_msg_id) of every RECEIVED_DM_CHANNELS entry, in list order; ids of 0
// included. Reads without subscribing.
std::vector<std::pair<std::string, std::int64_t>> known_dm_activity();

}  // namespace tavik::inbound_dm_records
