/*
 * Hands out the next record of a chat's ring, reusing the oldest once it is full, and finds or
 * makes a chat's list.
 */
#include "src/ui/call_runtime/live_messages.h"

#include <algorithm>

namespace tavik::call_runtime {

wire::ChatMessage& LiveList::append() {
  if (slots_.size() < kLiveMessagesPerChat) {
    // Grown as a vector would, but never past the cap.
    if (slots_.size() == slots_.capacity())
      slots_.reserve(std::min(kLiveMessagesPerChat, std::max<std::size_t>(8, 2 * slots_.capacity())));
    return slots_.emplace_back();
  }
  wire::ChatMessage& record = slots_[oldest_];
  // With 300 held and oldest_ at 299, that record becomes the newest and the index wraps to 0.
  oldest_ = (oldest_ + 1) % slots_.size();
  record.Clear();
  return record;
}

LiveList& live_list_of(LiveMessages& live, std::string_view chat_id) {
  auto& chats = live.by_chat;
  auto it = chats.find(chat_id);
  if (it == chats.end()) it = chats.emplace(std::string(chat_id), LiveList()).first;
  return it->second;
}

}  // namespace tavik::call_runtime
