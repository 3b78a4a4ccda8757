#pragma once
// How often the user picked each emoji, stored under "app.chat.emoji_usage"
// (an I64MapValue whose counts are unsigned 32-bit values). Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::user_content {

inline constexpr std::string_view kEmojiUsageKey = "app.chat.emoji_usage";

using EmojiUsage = std::map<std::string, std::uint32_t, std::less<>>;

// Each stored count keeps its low 32 bits, read as unsigned; absent or
// undecodable reads as empty.
EmojiUsage init_emoji_usage_signal();

inline veltra::GlobalSignal<EmojiUsage> EMOJI_USAGE{init_emoji_usage_signal};

// Stores the whole map.
void save_emoji_usage();

}  // namespace tavik::user_content
