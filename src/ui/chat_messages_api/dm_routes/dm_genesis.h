#pragma once
// How each confirmed DM room began, as the room's resolution reported it:
// DM_GENESIS, persisted under "app.chat.dm_genesis". Main thread only.

#include <optional>
#include <string_view>

#include "client_store/stored_signal.h"
#include "src/ui/chat_messages_api/dm_routes/proto/dm_records.pb.h"

namespace tavik::api {

inline constexpr std::string_view kDmGenesisKey = "app.chat.dm_genesis";

// The stored map; empty when absent or undecodable.
DmGenesisMap load_dm_genesis();

void store_dm_genesis(const DmGenesisMap& map);
inline app_client_store::StoredSignal<DmGenesisMap> DM_GENESIS{load_dm_genesis, store_dm_genesis};

// A reactive read of the chat's record.
std::optional<DmGenesisRecord> dm_genesis_for(std::string_view chat_id);

// Inserts or replaces the record and persists the map; an equal record
// already there changes nothing.
void put_dm_genesis(std::string_view chat_id, const DmGenesisRecord& record);

}  // namespace tavik::api
