#pragma once
// How far the peer has read each direct-message chat, learned from fetched
// history and kept for the rows' read marks under
// "app.chat.peer_read_highwaters" (a ReadLatchList). Main thread only.

#include <cstdint>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/read_state_api/reported_marks.h"

namespace tavik::api {

inline constexpr std::string_view kPeerReadHighwatersKey = "app.chat.peer_read_highwaters";

// "app-dm:" + two different canonical account ids joined by "-", in either
// order.
bool is_peer_dm_chat_id(std::string_view chat_id);

// The stored map (capped); empty when absent or undecodable.
ReportedMarks load_peer_read_highwaters();

// Writes the map to the key.
void store_peer_read_highwaters(const ReportedMarks& marks);

// Raised a chat at a time by every read-mark frame: the map is encoded when
// its bytes are needed, not on every change.
inline app_client_store::StoredSignal<ReportedMarks> PEER_READ_HIGHWATERS{
    load_peer_read_highwaters, store_peer_read_highwaters, kPeerReadHighwatersKey};

// Raises a peer DM chat's high-water and stores the map when it changed.
// Ids below 1 and other chats are ignored.
void merge_peer_read_highwaters(std::string_view chat_id, std::int64_t message_id);

}  // namespace tavik::api
