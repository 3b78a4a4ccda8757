#include "src/ui/chat_local/last_delivered.h"

#include <cstdint>
#include <string>
#include <utility>

#include "client_store/store_map.h"
#include "client_store/string_hash.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_local {

namespace {

// The marks as this process last read or wrote them: every realtime message
// bumps its chat's mark, and reading it back from the store each time cost
// more than the rest of the message. A mark is trusted while the store's
// write generation stays where it was checked; once other keys were written,
// it still holds while its key's bytes are the ones it came from, which
// costs a lookup instead of a decode.
struct Mark {
  std::string key;               // the store key, built once
  std::string bytes;             // the stored bytes the mark came from or went to
  bool stored = false;           // false: the key was absent (mark 0)
  std::int64_t value = 0;        // 0: none stored
  std::uint64_t generation = 0;  // the write generation it was last checked at
};
veltra::GlobalState<app_client_store::StringMap<Mark>> LAST_DELIVERED_MEMO;

// Reads the stored mark into `mark`, keeping the bytes it came from.
void read_mark(Mark& mark) {
  const std::string* bytes = app_client_store::stored_bytes(mark.key);
  if (mark.stored && bytes && *bytes == mark.bytes) return;
  if (!mark.stored && !bytes) return;
  const auto stored = app_client_store::get_value<store::I64Value>(mark.key);
  mark.value = stored ? stored->value() : 0;
  // A read may run a deferred write: take the bytes after it.
  bytes = app_client_store::stored_bytes(mark.key);
  mark.stored = bytes != nullptr;
  mark.bytes = bytes ? *bytes : std::string();
}

}  // namespace

void bump_last_delivered(std::string_view chat_id, std::int64_t message_id) {
  if (message_id < 1) return;
  auto& marks = *LAST_DELIVERED_MEMO;
  auto found = marks.find(chat_id);
  const bool fresh = found == marks.end();
  if (fresh) {
    Mark mark;
    mark.key = local_store::last_delivered_key(chat_id);
    found = marks.emplace(std::string(chat_id), std::move(mark)).first;
  }
  Mark& mark = found->second;
  if (fresh || mark.generation != app_client_store::write_generation()) read_mark(mark);
  if (mark.value < message_id) {
    store::I64Value record;
    record.set_value(message_id);
    app_client_store::set_value(mark.key, record);
    const std::string* bytes = app_client_store::stored_bytes(mark.key);
    mark.value = message_id;
    mark.stored = bytes != nullptr;
    mark.bytes = bytes ? *bytes : std::string();
  }
  mark.generation = app_client_store::write_generation();
}

}  // namespace tavik::chat_local
