/*
 * Stamps a chat with the current time in a record of its own, so each call replaces the earlier
 * stamp and leaves other chats alone.
 */
#include "src/ui/local_store/last_opened.h"

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::local_store {

void mark_chat_opened(std::string_view chat_id) {
  store::I64Value now;
  now.set_value(models::now_unix_ms());
  app_client_store::set_value(last_opened_key(chat_id), now);
}

}  // namespace tavik::local_store
