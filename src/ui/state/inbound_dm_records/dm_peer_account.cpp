#include "src/ui/state/inbound_dm_records/dm_peer_account.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/state/dm_peer_channel/dm_peer_channel.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"

namespace tavik::inbound_dm_records {

std::optional<std::string> dm_peer_account_id(std::string_view chat_id) {
  const std::vector<ReceivedDmRecord>& listed = RECEIVED_DM_CHANNELS.peek();
  const auto record =
      std::ranges::find_if(listed, [&](const ReceivedDmRecord& r) { return r.chat_id() == chat_id; });
  if (record != listed.end()) {
    const std::string_view peer = models::trim_white_space(record->peer_tavikaccountid());
    if (!peer.empty()) return std::string(peer);
  }
  const auto genesis = api::dm_genesis_for(chat_id);
  std::optional<std::string_view> peer_text;
  if (genesis) peer_text = genesis->peer_username();
  if (const std::optional<std::int64_t> peer = dm_peer::resolve_dm_peer_channel(chat_id, peer_text))
    return "tavikaccountid" + std::to_string(*peer);
  return std::nullopt;
}

}  // namespace tavik::inbound_dm_records
