/*
 * Reads the stored Home events into a plain vector and gives their record type an equality.
 */
#include "src/ui/app/home_notifications/home_feed.h"

#include <google/protobuf/util/message_differencer.h>

#include "client_store/typed_access.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::store {

// Generated protobuf messages have no operator==. This one sits in the record's own namespace so
// that argument-dependent lookup finds it, for instance when vectors of records are compared.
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

}  // namespace tavik::home_notifications
