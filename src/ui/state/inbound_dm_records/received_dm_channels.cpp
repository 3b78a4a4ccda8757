#include "src/ui/state/inbound_dm_records/received_dm_channels.h"

#include <google/protobuf/util/message_differencer.h>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"

namespace tavik::inbound_dm_records {

bool operator==(const ReceivedDmRecord& a, const ReceivedDmRecord& b) {
  return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

std::vector<ReceivedDmRecord> init_received_dm_channels_signal() {
  auto stored = app_client_store::get_value<ReceivedDmChannelsList>(kReceivedDmChannelsKey);
  if (!stored) return {};
  std::vector<ReceivedDmRecord> list;
  list.reserve(stored->entries_size());
  for (ReceivedDmRecord& entry : *stored->mutable_entries()) {
    if (auto room = api::resolve_channel_id_for_chat(entry.chat_id())) entry.set_chat_id(std::move(*room));
    list.push_back(std::move(entry));
  }
  return list;
}

void save_received_dm_channels(const std::vector<ReceivedDmRecord>& list) {
  ReceivedDmChannelsList record;
  record.mutable_entries()->Reserve(static_cast<int>(list.size()));
  for (const ReceivedDmRecord& entry : list) *record.add_entries() = entry;
  app_client_store::set_value(kReceivedDmChannelsKey, record);
}

}  // namespace tavik::inbound_dm_records
