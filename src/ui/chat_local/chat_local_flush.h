#pragma once
// Handing the chat-local caches to the client store. Main thread only.

#include <cstdint>

#include "veltra/task.h"

namespace tavik::chat_local {

// From a change to the loop's hand-over: later saves of the same chat join it.
inline constexpr std::int64_t kChatFlushDelayMs = 1'500;

// Writes every pending list through the chat-list writer and, when it
// changed, the recency index. It is the store's flush hook, so every store
// flush round (and the final flush) runs it; every change asks the store for
// a round, so a saved list reaches the store within 500 ms.
void flush_chat_local_now();

// Registers flush_chat_local_now as the store's flush hook, then sleeps until
// a list is saved and hands the pending lists (not the recency index) to the
// store 1.5 s later. No timer runs while nothing is pending. Never completes.
veltra::Task<void> flush_chat_local_loop();

}  // namespace tavik::chat_local
