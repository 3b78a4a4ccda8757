#include "src/ui/chat_local/last_delivered.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {

void bump_last_delivered(std::string_view chat_id, std::int64_t message_id) {
  if (message_id < 1) return;
  const std::string key = local_store::last_delivered_key(chat_id);
  const auto stored = app_client_store::get_value<store::I64Value>(key);
  if (stored && stored->value() >= message_id) return;
  store::I64Value mark;
  mark.set_value(message_id);
  app_client_store::set_value(key, mark);
}

}  // namespace tavik::chat_local
