/*
 * Keeps one stored map of DM genesis records, read through a signal and written by replacing the
 * whole map.
 */
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"

#include <google/protobuf/util/message_differencer.h>

#include <string>

#include "client_store/typed_access.h"

namespace tavik::api {

DmGenesisMap load_dm_genesis() {
  return app_client_store::get_value<DmGenesisMap>(kDmGenesisKey).value_or(DmGenesisMap());
}

void store_dm_genesis(const DmGenesisMap& map) { app_client_store::set_value(kDmGenesisKey, map); }

std::optional<DmGenesisRecord> dm_genesis_for(std::string_view chat_id) {
  const auto& entries = DM_GENESIS.read().entries();
  auto it = entries.find(std::string(chat_id));
  if (it == entries.end()) return std::nullopt;
  // Returns a copy, so a later put does not change what the caller holds.
  return it->second;
}

void put_dm_genesis(std::string_view chat_id, const DmGenesisRecord& record) {
  const std::string chat(chat_id);
  const auto& entries = DM_GENESIS.peek().entries();
  if (auto it = entries.find(chat);
      it != entries.end() && google::protobuf::util::MessageDifferencer::Equals(it->second, record)) {
    return;
  }
  // The signal is set with a complete map, so the other chats' records must be copied along; the
  // equality test above spares that copy and a store write.
  DmGenesisMap next = DM_GENESIS.peek();
  (*next.mutable_entries())[chat] = record;
  DM_GENESIS.set(std::move(next));
}

}  // namespace tavik::api
