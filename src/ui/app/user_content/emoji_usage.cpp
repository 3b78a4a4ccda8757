/*
 * Turns the stored counts into the map EMOJI_USAGE starts from.
 */
#include "src/ui/app/user_content/emoji_usage.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::user_content {

EmojiUsage load_emoji_usage() {
  EmojiUsage usage;
  if (const auto stored = app_client_store::get_value<store::I64MapValue>(kEmojiUsageKey)) {
    // The cast wraps instead of clamping, so a stored -1 would read as 4294967295.
    for (const auto& [emoji, count] : stored->entries())
      usage.emplace(emoji, static_cast<std::uint32_t>(count));
  }
  return usage;
}

}  // namespace tavik::user_content
