#pragma once
// The messages of this run that a row reported a press on, each by its
// message key: the chat key and the message's server id, else its local id.
// A key is added once and never removed; the set outlives the views that
// write it and the sign-out reset empties it. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "veltra/vdom/global_state.h"

namespace tavik::chat_view {

using MessageKey = std::pair<std::string, std::int64_t>;

inline veltra::GlobalState<std::set<MessageKey>> PRESSED_MESSAGE_KEYS;

// The key of a message of `chat_key`: its server id when it has a positive
// one, else its local id.
inline MessageKey message_key(std::string_view chat_key, std::int64_t server_id, std::uint32_t local_id) {
  return {std::string(chat_key), server_id > 0 ? server_id : std::int64_t{local_id}};
}

// Adds the key unless the set holds it; whether it was added.
inline bool note_message_key(MessageKey key) {
  if (PRESSED_MESSAGE_KEYS->contains(key)) return false;
  return PRESSED_MESSAGE_KEYS->insert(std::move(key)).second;
}

}  // namespace tavik::chat_view
