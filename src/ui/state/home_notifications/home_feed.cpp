#include "src/ui/state/home_notifications/home_feed.h"

#include <google/protobuf/util/message_differencer.h>

#include "client_store/typed_access.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::store {

bool operator==(const HomeEventRecord& a, const HomeEventRecord& b) {
  return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

}  // namespace tavik::store

namespace tavik::home_notifications {

std::vector<store::HomeEventRecord> load_home_feed() {
  auto stored = app_client_store::get_value<store::HomeEventRecordsList>(local_store::kHomeEventsKey);
  if (!stored) return {};
  return {stored->entries().begin(), stored->entries().end()};
}

store::HomeEventRecord home_event_of(const wire::HomeEventRecord& server) {
  store::HomeEventRecord event;
  event.set_id(server.id());
  event.set_text(server.text());
  event.set_created_at(server.created_at());
  if (server.has_recipient_name()) event.set_recipient_name(server.recipient_name());
  if (server.has_recipient_uid()) event.set_recipient_uid(server.recipient_uid());
  if (server.has_source_chat_id()) event.set_source_chat_id(server.source_chat_id());
  if (server.has_source_message_id()) event.set_source_message_id(server.source_message_id());
  return event;
}

}  // namespace tavik::home_notifications
