#include "src/ui/app/dm_inbound/accept_inbound_dm.h"

#include "src/models/chat_ids.h"
#include "src/ui/body_markers/audit_line.h"

namespace tavik::dm_inbound {

void accept_inbound_dm(std::string_view chat_id, std::string_view /*handle*/,
                       std::string_view /*discovery_method*/, std::string_view body,
                       std::int64_t /*message_id*/) {
  if (!models::is_dm_chat_id(chat_id) || body_markers::starts_with_chat_audit(body)) return;
  // The received-DM channel list and the inbound message list land here.
}

}  // namespace tavik::dm_inbound
