#include "src/ui/call_runtime/live_messages.h"

#include <utility>

namespace tavik::call_runtime {

void push_live_message(std::string_view chat_id, wire::ChatMessage message) {
  LIVE_MESSAGES.with_mut([&](LiveMessages& live) {
    auto& chats = live.by_chat;
    auto it = chats.find(chat_id);
    if (it == chats.end()) it = chats.emplace(std::string(chat_id), std::deque<wire::ChatMessage>()).first;
    auto& list = it->second;
    list.push_back(std::move(message));
    while (list.size() > kLiveMessagesPerChat) list.pop_front();
  });
}

}  // namespace tavik::call_runtime
