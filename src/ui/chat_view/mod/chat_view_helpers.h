#pragma once
// Small functions of the chat view that several of its pieces call: the list
// order, texts and predicates over messages, and
// the local writes that do not go through the open view. Main thread only
// where a function reads or writes state.

#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// Every character but U+FE0F, each its own text, in order. Bytes that are not
// UTF-8 come out one by one.
std::vector<std::string> split_emoji_chars(std::string_view text);

// A local line: "now", own and delivered, no server id or nonce.
using conversation::local_chat_line;

// The style of the screen's top bars.
std::string top_bar_style(std::string_view justify, int gap_px);

// Lower-cased, every character but an ASCII letter or digit as "_".
std::string identifier_slug(std::string_view text);

// The chats the user muted, stored under "app.chat.muted" (absent: none).
inline constexpr std::string_view kMutedChatsKey = "app.chat.muted";
std::set<std::string> load_muted_chats();
void save_muted_chats(const std::set<std::string>& chats);

}  // namespace tavik::chat_view
