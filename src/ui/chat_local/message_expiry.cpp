/*
 * Filters a chat's cached messages by age, with one cutoff and one reading of the seen map for the
 * whole list.
 */
#include "src/ui/chat_local/message_expiry.h"

#include "src/models/clock.h"
#include "src/ui/chat_local/seen_map.h"
#include "src/ui/local_store/saturating.h"

namespace tavik::chat_local {

std::vector<wire::ChatMessage> drop_expired_cached_messages(std::string_view chat_id,
                                                            std::vector<wire::ChatMessage> messages) {
  // Unix seconds, truncated toward zero.
  const std::int64_t cutoff = local_store::saturating_sub(models::now_unix_ms(), kMessageAgeLimitMs) / 1000;
  const SeenMap seen = decode_seen_map(chat_id);
  std::erase_if(messages, [&](const wire::ChatMessage& m) {
    // The cutoff second itself still counts as recent.
    if (m.sent_at_ts() == 0 || m.sent_at_ts() >= cutoff) return false;
    // Without a server id there is no key to look up in the seen map, so age alone decides.
    if (!m.has_server_message_id()) return true;
    const auto it = seen.seen().find(m.server_message_id());
    return it == seen.seen().end() || it->second < cutoff;
  });
  return messages;
}

}  // namespace tavik::chat_local
