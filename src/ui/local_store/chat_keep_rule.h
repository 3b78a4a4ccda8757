#pragma once
// Which chats keep a local message cache: every chat, except an archived one
// that was not opened within the last 30 days.

#include <cstdint>
#include <string_view>

namespace tavik::local_store {

inline constexpr std::int64_t kChatCacheLifetimeMs = 2'592'000'000;  // 30 days

// True unless the chat is in "app.chat.archived" and its
// "app.chat.last_opened." time is absent, 0, or 30 days or more ago.
bool keep_chat_locally(std::string_view chat_id);

}  // namespace tavik::local_store
