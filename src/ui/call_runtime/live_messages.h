#pragma once
// LIVE_MESSAGES: the messages the realtime channel delivered, per chat id,
// newest last and at most 300 a chat. The open chat view reads it; the
// sign-out reset empties it. Main thread only.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/string_hash.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::call_runtime {

inline constexpr std::size_t kLiveMessagesPerChat = 300;

// One chat's messages, oldest first: a ring, so that a full list takes a new
// message into its oldest one's record (cleared, its texts' buffers kept)
// without moving any other.
class LiveList {
 public:
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  const wire::ChatMessage& operator[](std::size_t i) const { return slots_[(oldest_ + i) % slots_.size()]; }
  const wire::ChatMessage& front() const { return (*this)[0]; }
  const wire::ChatMessage& back() const { return (*this)[size() - 1]; }

  // An empty record at the end, the oldest one's when 300 are held.
  wire::ChatMessage& append();

 private:
  std::vector<wire::ChatMessage> slots_;
  std::size_t oldest_ = 0;
};

// Not comparable on purpose: a write notifies without copying every list to
// compare it. Hashed by chat id, as every message looks its chat up.
struct LiveMessages {
  app_client_store::StringMap<LiveList> by_chat;
};

inline veltra::GlobalSignal<LiveMessages> LIVE_MESSAGES{[] { return LiveMessages(); }};

// The chat's list, made empty when it has none.
LiveList& live_list_of(LiveMessages& live, std::string_view chat_id);

// Appends a message to the chat's list and drops its oldest beyond 300.
// `fill` writes the new message into an empty record.
template <typename Fill>
requires std::invocable<Fill&, wire::ChatMessage&>
void push_live_message(std::string_view chat_id, Fill fill) {
  LIVE_MESSAGES.with_mut([&](LiveMessages& live) { fill(live_list_of(live, chat_id).append()); });
}

}  // namespace tavik::call_runtime
