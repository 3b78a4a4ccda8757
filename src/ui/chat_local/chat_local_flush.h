#pragma once
// Handing the chat-local caches to the client store. Main thread only.

#include <cstdint>

#include "veltra/task.h"

namespace tavik::chat_local {

inline constexpr std::int64_t kChatFlushFastMs = 1'500;
inline constexpr std::int64_t kChatFlushSlowMs = 15'000;
inline constexpr int kChatFlushIdleRoundsBeforeSlow = 4;

// Writes every pending list through the chat-list writer and, when it
// changed, the recency index. It is the store's flush hook, so every store
// flush round (and the final flush) runs it.
void flush_chat_local_now();

// Registers flush_chat_local_now as the store's flush hook, then hands the
// pending lists (not the recency index) to the store every 1.5 s, or every
// 15 s once four rounds in a row found nothing. Never completes.
veltra::Task<void> flush_chat_local_loop();

}  // namespace tavik::chat_local
