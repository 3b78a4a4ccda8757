#pragma once
// How often the user picked each emoji, stored under "app.chat.emoji_usage";
// the emoji picker's "Most used" reads it. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::user_content {

inline constexpr std::string_view kEmojiUsageKey = "app.chat.emoji_usage";

using EmojiUsage = std::map<std::string, std::uint32_t, std::less<>>;

// The stored counts, each cut to its low 32 bits; absent reads as empty.
EmojiUsage load_emoji_usage();

inline veltra::GlobalSignal<EmojiUsage> EMOJI_USAGE{load_emoji_usage};

}  // namespace tavik::user_content
