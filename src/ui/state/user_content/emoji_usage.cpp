/*
 * Loads the emoji counts from the store and writes the signal's current map back as one record.
 */
#include "src/ui/state/user_content/emoji_usage.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::user_content {

EmojiUsage init_emoji_usage_signal() {
  EmojiUsage usage;
  const auto stored = app_client_store::get_value<store::I64MapValue>(kEmojiUsageKey);
  if (!stored) return usage;
  // The cast keeps the low 32 bits: 2^32 + 1 loads as 1, and -1 loads as 4,294,967,295.
  for (const auto& [emoji, count] : stored->entries())
    usage.emplace(emoji, static_cast<std::uint32_t>(static_cast<std::uint64_t>(count)));
  return usage;
}

void save_emoji_usage() {
  store::I64MapValue record;
  for (const auto& [emoji, count] : EMOJI_USAGE.peek()) (*record.mutable_entries())[emoji] = count;
  app_client_store::set_value(kEmojiUsageKey, record);
}

}  // namespace tavik::user_content
