#include "src/ui/state/inbound_dm_records/known_dm_activity.h"

#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"

namespace tavik::inbound_dm_records {

std::vector<std::pair<std::string, std::int64_t>> known_dm_activity() {
  const auto& inbound = INBOUND_DM_MESSAGES.peek();
  const auto& received = RECEIVED_DM_CHANNELS.peek();
  std::vector<std::pair<std::string, std::int64_t>> known;
  known.reserve(inbound.size() + received.size());
  for (const wire::InboundDmMessage& m : inbound) known.emplace_back(m.chat_id(), m.msg_id());
  for (const ReceivedDmRecord& r : received) known.emplace_back(r.chat_id(), r.last_msg_id());
  return known;
}

}  // namespace tavik::inbound_dm_records
