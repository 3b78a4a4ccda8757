/*
 * Looks up the archived set first and reads the last-opened time only for a chat found in it.
 */
#include "src/ui/local_store/chat_keep_rule.h"

#include <algorithm>

#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/saturating.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::local_store {

bool keep_chat_locally(std::string_view chat_id) {
  const auto archived = app_client_store::get_value<store::StringSetValue>(kArchivedChatsKey);
  // With no stored set, no chat counts as archived.
  if (!archived) return true;
  if (std::ranges::find(archived->values(), chat_id) == archived->values().end()) return true;
  const auto opened = app_client_store::get_value<store::I64Value>(last_opened_key(chat_id));
  // A stored 0 counts as never opened. Without this test its age would be computed from 1970.
  if (!opened || opened->value() == 0) return false;
  // A time in the future gives a negative age and keeps the chat.
  return saturating_sub(models::now_unix_ms(), opened->value()) < kChatCacheLifetimeMs;
}

}  // namespace tavik::local_store
