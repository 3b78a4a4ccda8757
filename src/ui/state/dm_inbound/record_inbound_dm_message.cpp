/*
 * Keeps a bounded log of received direct messages, newest last. A message is first judged by its
 * body, then against the log; one that passes is stamped with the current second and appended, and
 * the list is trimmed from the front before the save and the push are scheduled. A dropped message
 * causes neither.
 */
#include "src/ui/state/dm_inbound/record_inbound_dm_message.h"

#include <string>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/body_markers/audit_line.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/user_state_sync/user_state_push.h"

namespace tavik::dm_inbound {

namespace {

using inbound_dm_records::INBOUND_DM_MESSAGES;
using List = inbound_dm_records::InboundDmMessages;

// Seconds apart below which an id-less message of the same chat and body is
// the same delivery again.
constexpr std::int64_t kSameDeliverySeconds = 2;

// A message with an id is compared by id alone, and one without only with entries that have none,
// so the same text delivered once each way is kept twice.
bool is_duplicate(const List& list, std::string_view chat_id, std::string_view body, std::int64_t msg_id,
                  std::int64_t now) {
  for (const wire::InboundDmMessage& entry : list) {
    if (msg_id != 0) {
      if (entry.msg_id() == msg_id) return true;
      continue;
    }
    // `now` is the wall clock, so the window cannot overflow; a stored time
    // from anywhere can.
    if (entry.msg_id() == 0 && entry.received_ts() > now - kSameDeliverySeconds &&
        entry.received_ts() < now + kSameDeliverySeconds && entry.chat_id() == chat_id &&
        entry.body() == body) {
      return true;
    }
  }
  return false;
}

}  // namespace

void record_inbound_dm_message(std::string_view chat_id, std::string_view sender_handle,
                               std::string_view sender_username, std::string_view discovery_method,
                               std::string_view body, std::int64_t msg_id) {
  if (body.empty() || body_markers::starts_with_chat_audit(body)) return;
  const std::int64_t now = models::now_unix_ms() / 1000;
  if (is_duplicate(INBOUND_DM_MESSAGES.peek(), chat_id, body, msg_id, now)) return;

  INBOUND_DM_MESSAGES.with_mut([&](List& list) {
    wire::InboundDmMessage& entry = list.emplace_back();
    entry.set_chat_id(std::string(chat_id));
    entry.set_sender_handle(std::string(sender_handle));
    entry.set_sender_username(std::string(sender_username));
    entry.set_discovery_method(std::string(discovery_method));
    entry.set_body(std::string(body));
    entry.set_msg_id(msg_id);
    entry.set_received_ts(now);
    // Cuts down to the cap however far the list is over it: with a cap of 2,000, a list of 2,003
    // loses its first 3.
    if (list.size() > inbound_dm_records::kMaxInboundDmMessages) {
      list.erase(list.begin(),
                 list.end() - static_cast<List::difference_type>(inbound_dm_records::kMaxInboundDmMessages));
    }
  });
  inbound_dm_records::defer_save_inbound_dm_messages();
  user_state_sync::schedule_user_state_push();
}

}  // namespace tavik::dm_inbound
