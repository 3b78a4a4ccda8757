#pragma once
// The stored direct chat that the open-chat benchmarks mount: the account
// signed in, and messages on alternating sides, a minute apart, ending an
// hour ago, each with its server id.

#include <string>
#include <string_view>

#include "src/ui/chat_local/shared_messages/shared_messages.h"

namespace tavik::bench {

inline constexpr const char* kChatOwnId = "tavikaccountid1";
inline constexpr const char* kChatPeerId = "tavikaccountid7";

// Signs `kChatOwnId` in and stores `count` messages under `chat_id` (not
// flushed); returns what was stored, oldest first. `newest_text`, when
// given, is the text of the newest message.
chat_local::SharedMessages seed_stored_chat(const std::string& chat_id, int count,
                                            std::string_view newest_text = {});

}  // namespace tavik::bench
