#pragma once
// What the files of the open conversation's effects (use_open_conversation,
// conversation.h) share. Main thread only.

#include <cstdint>
#include <string_view>

#include "src/ui/chat_view/conversation/conversation.h"

namespace tavik::conversation {

// A message id below this is a local id, never loaded from the server.
inline constexpr std::uint64_t kFirstServerMessageId = std::uint64_t{1} << 32;

// A direct message whose room is not known yet ("app-id-dm:"): nothing is
// loaded for it until its room is.
bool is_unresolved_dm_chat(std::string_view chat_key);

}  // namespace tavik::conversation
