#pragma once
// Tests only: how a view opens a chat from its stored list, keyed by its own
// id, with no last-seen mark.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/conversation/conversation.h"

namespace tavik::conversation::testing {

inline Opening stored_opening(const std::string& chat, bool is_group = false) {
  return {.chat_id = chat,
          .group_id = {},
          .is_group = is_group,
          .chat_key = [chat] { return chat; },
          .messages =
              [](const std::string& key) {
                return chat_local::load_shared_chat_messages(key).value_or(chat_local::SharedMessages());
              },
          .last_seen_mark = [](const std::string&) { return std::optional<std::uint32_t>(); }};
}

}  // namespace tavik::conversation::testing
