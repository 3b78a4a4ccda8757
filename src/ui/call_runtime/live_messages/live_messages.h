#pragma once
// LIVE_MESSAGES: the messages the realtime channel delivered, per chat id,
// newest last and at most 300 a chat. The open chat view reads it; the
// sign-out reset empties it. Main thread only.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/flat_string_map.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::call_runtime {

inline constexpr std::size_t kLiveMessagesPerChat = 300;

// A message as the realtime channel delivers it: the texts are views of the
// frame, copied into the list.
struct LiveText {
  std::string_view text;
  std::string_view sender_id;
  std::string_view sender_name;
  std::int64_t server_message_id = 0;
  std::int64_t sent_at_ts = 0;
  std::optional<std::string_view> client_nonce;
};

// One chat's messages, oldest first: a ring, so that a full list takes a new
// message into its oldest one's record without moving any other. A record
// keeps its texts back to back in one buffer, reused by the next message
// it takes, so that taking one touches a few lines instead of a message
// object and a heap string per text, each long cold.
class LiveList {
 public:
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  // Built on read: the reader copies what it takes.
  wire::ChatMessage operator[](std::size_t i) const {
    return slots_[(oldest_ + i) % slots_.size()].message();
  }
  wire::ChatMessage front() const { return (*this)[0]; }
  wire::ChatMessage back() const { return (*this)[size() - 1]; }

  // Appends, dropping the oldest when 300 are held. A delivered message
  // reads back with its texts, both ids, the time, is_delivered and the
  // nonce when it had one.
  void append(const LiveText& message);
  void append(const wire::ChatMessage& message);

 private:
  struct Record {
    std::int64_t server_message_id = 0;
    std::int64_t sent_at_ts = 0;
    std::uint32_t text_size = 0;
    std::uint32_t sender_id_size = 0;
    std::uint32_t sender_name_size = 0;
    bool has_nonce = false;
    std::string texts;  // text, sender id, sender name, nonce
    // Any other message, whole (never changed in place).
    std::shared_ptr<const wire::ChatMessage> other;

    wire::ChatMessage message() const;
  };

  Record& next();

  std::vector<Record> slots_;
  std::size_t oldest_ = 0;
};

// Not comparable on purpose: a write notifies without copying every list to
// compare it. Hashed by chat id, flat, as every message looks its chat up.
struct LiveMessages {
  app_client_store::FlatStringMap<LiveList> by_chat;
};

inline veltra::GlobalSignal<LiveMessages> LIVE_MESSAGES{[] { return LiveMessages(); }};

// The chat's list, made empty when it has none.
LiveList& live_list_of(LiveMessages& live, std::string_view chat_id);

// Appends a delivered message to the chat's list.
void push_live_message(std::string_view chat_id, const LiveText& message);

// Appends the message `fill` writes into an empty record.
template <typename Fill>
requires std::invocable<Fill&, wire::ChatMessage&>
void push_live_message(std::string_view chat_id, Fill fill) {
  wire::ChatMessage message;
  fill(message);
  LIVE_MESSAGES.with_mut([&](LiveMessages& live) { live_list_of(live, chat_id).append(message); });
}

}  // namespace tavik::call_runtime
