#pragma once
// One summary per direct chat that reached the user from outside the chat
// list (who, how they found the user, first and last contact, last text):
// RECEIVED_DM_CHANNELS over "app.chat.received_dm_channels". It stays on the
// device (the server's DM channel lists are merged into it) and names the DM
// channels the realtime channel subscribes to. Entries are never removed
// here. Sign-out re-reads the (wiped) key. Main thread only.

#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "src/ui/state/inbound_dm_records/proto/inbound_dm_records.pb.h"

namespace tavik::inbound_dm_records {

// Field by field.
bool operator==(const ReceivedDmRecord& a, const ReceivedDmRecord& b);

inline constexpr std::string_view kReceivedDmChannelsKey = "app.chat.received_dm_channels";

// The stored list (absent or undecodable: empty), with every chat whose
// provisional id has a stored route renamed to that route's room. The
// renaming is not saved back.
std::vector<ReceivedDmRecord> init_received_dm_channels_signal();

// Stores the whole list as ReceivedDmChannelsList under the key.
void save_received_dm_channels(const std::vector<ReceivedDmRecord>& list);

// Every set writes the key, then the signal; a change writes the key when
// its bytes are next needed (client_store/stored_signal.h).
inline app_client_store::StoredSignal<std::vector<ReceivedDmRecord>> RECEIVED_DM_CHANNELS{
    init_received_dm_channels_signal, save_received_dm_channels, kReceivedDmChannelsKey};

}  // namespace tavik::inbound_dm_records
