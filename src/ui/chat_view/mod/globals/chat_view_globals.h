#pragma once
// The chat view's process-wide values that background work below the screens
// reads: the group of the open chat and the message area's background, both
// per account (the sign-out reset brings them back to their initial values);
// the keys of the messages a row was pressed on; and the blocked messages
// revealed for the rest of the run. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/process_signal.h"

namespace tavik::chat_view {

namespace detail {
inline std::string no_open_group() { return {}; }
inline std::string default_chat_background() { return "background: var(--tc-bg-primary);"; }
inline std::set<std::pair<std::string, std::int64_t>> none_revealed() { return {}; }
}  // namespace detail

// The group of the chat that is open, empty while none is. The chat view
// writes it when it opens a group's chat and clears it when it leaves; the
// realtime handler refreshes that group's channels on group events.
inline veltra::GlobalSignal<std::string> OPEN_CHAT_GROUP_ID{detail::no_open_group};

// CSS declarations appended to the message scroll area's style.
inline veltra::GlobalSignal<std::string> CHAT_BACKGROUND_STYLE{detail::default_chat_background};

// The messages of this run that a row reported a press on, each by its
// message key: the chat key and the message's server id, else its local id.
// A key is added once and never removed; the set outlives the views that
// write it and the sign-out reset empties it.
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

// The blocked messages the user chose to see: (chat id as the row got it,
// server id else local id). A tap on a hidden row adds its pair; nothing
// removes one, and sign-out keeps them, so a revealed message stays shown
// until the program ends.
using RevealedMessages = std::set<std::pair<std::string, std::int64_t>>;

inline veltra::ProcessSignal<RevealedMessages> REVEALED_MESSAGES{detail::none_revealed};

}  // namespace tavik::chat_view
