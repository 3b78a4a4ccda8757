/*
 * Records when old messages were seen, in one stored map per chat from message id to Unix seconds.
 * An update reads the map, adds or renews entries, prunes and writes back at most once.
 */
#include "src/ui/chat_local/seen_map.h"

#include "client_store/typed_access.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {

SeenMap decode_seen_map(std::string_view chat_id) {
  return app_client_store::get_value<SeenMap>(local_store::seen_key(chat_id)).value_or(SeenMap{});
}

}  // namespace tavik::chat_local

namespace tavik::chat_local {

void note_old_messages_seen(std::string_view chat_id, const std::vector<std::int64_t>& message_ids,
                            std::int64_t now_ms) {
  if (message_ids.empty()) return;
  // Ids carry milliseconds but the map holds seconds: at 1'767'225'600'000 ms the cutoff is
  // 1'764'633'600.
  const std::int64_t cutoff = (now_ms - kSeenCutoffMs) / 1000;
  SeenMap map = decode_seen_map(chat_id);
  auto& seen = *map.mutable_seen();
  bool changed = false;
  for (const std::int64_t id : message_ids) {
    if (id < 0) continue;  // no snowflake time
    if (snowflake_unix_seconds(id) >= cutoff) continue;
    auto entry = seen.find(id);
    // An entry still within the cutoff keeps its first time, so seeing a message again doesn't
    // extend it.
    if (entry != seen.end() && entry->second >= cutoff) continue;
    seen[id] = now_ms / 1000;
    changed = true;
  }
  // Pruning comes after the renewals, so an expired entry seen again now survives; erase returns
  // the next entry, which keeps the loop valid.
  for (auto entry = seen.begin(); entry != seen.end();) {
    if (entry->second < cutoff) {
      entry = seen.erase(entry);
      changed = true;
    } else {
      ++entry;
    }
  }
  if (changed) app_client_store::set_value(local_store::seen_key(chat_id), map);
}

}  // namespace tavik::chat_local
