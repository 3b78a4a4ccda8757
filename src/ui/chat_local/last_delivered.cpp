#include "src/ui/chat_local/last_delivered.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "client_store/store_map.h"
#include "client_store/string_hash.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_local {

namespace {

// The marks as this process last read or wrote them, trusted while nothing
// else was written to the store since: every realtime message bumps its
// chat's mark, and reading it back from the store each time cost more than
// the rest of the message.
struct MarksMemo {
  std::uint64_t generation = 0;                     // the store's write generation the marks hold for
  app_client_store::StringMap<std::int64_t> marks;  // chat id -> mark (0: none stored)
};
veltra::GlobalState<MarksMemo> LAST_DELIVERED_MEMO;

std::int64_t stored_mark(const std::string& key) {
  const auto stored = app_client_store::get_value<store::I64Value>(key);
  return stored ? stored->value() : 0;
}

}  // namespace

void bump_last_delivered(std::string_view chat_id, std::int64_t message_id) {
  if (message_id < 1) return;
  MarksMemo& memo = *LAST_DELIVERED_MEMO;
  if (memo.generation != app_client_store::write_generation()) memo.marks.clear();
  auto known = memo.marks.find(chat_id);
  if (known == memo.marks.end() || known->second < message_id) {
    const std::string key = local_store::last_delivered_key(chat_id);
    const std::int64_t mark = known != memo.marks.end() ? known->second : stored_mark(key);
    if (mark < message_id) {
      store::I64Value record;
      record.set_value(message_id);
      app_client_store::set_value(key, record);
    }
    const std::int64_t now = std::max(mark, message_id);
    if (known != memo.marks.end()) {
      known->second = now;
    } else {
      memo.marks.emplace(std::string(chat_id), now);
    }
  }
  memo.generation = app_client_store::write_generation();
}

}  // namespace tavik::chat_local
