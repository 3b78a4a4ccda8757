#pragma once
// LIVE_MESSAGES: the messages the realtime channel delivered, per chat id,
// newest last and at most 300 a chat. The open chat view reads it; the
// sign-out reset empties it. Main thread only.

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::call_runtime {

inline constexpr std::size_t kLiveMessagesPerChat = 300;

// Not comparable on purpose: a write notifies without copying every list to
// compare it. A deque, so that dropping the oldest moves nothing.
struct LiveMessages {
  std::map<std::string, std::deque<wire::ChatMessage>, std::less<>> by_chat;
};

inline veltra::GlobalSignal<LiveMessages> LIVE_MESSAGES{[] { return LiveMessages(); }};

// Appends to the chat's list and drops its oldest beyond 300.
void push_live_message(std::string_view chat_id, wire::ChatMessage message);

}  // namespace tavik::call_runtime
