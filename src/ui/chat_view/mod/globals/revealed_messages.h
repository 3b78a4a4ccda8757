#pragma once
// The blocked messages the user chose to see: (chat id as the row got it,
// server id else local id). A tap on a hidden row adds its pair; nothing
// removes one, and sign-out keeps them, so a revealed message stays shown
// until the program ends. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "veltra/vdom/process_signal.h"

namespace tavik::chat_view {

using RevealedMessages = std::set<std::pair<std::string, std::int64_t>>;

namespace detail {
inline RevealedMessages none_revealed() { return {}; }
}  // namespace detail

inline veltra::ProcessSignal<RevealedMessages> REVEALED_MESSAGES{detail::none_revealed};

}  // namespace tavik::chat_view
