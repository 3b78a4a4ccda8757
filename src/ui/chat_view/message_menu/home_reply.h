#pragma once
// What the message menu's Reply hands the shell in the Home chat.

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::chat_view {

// A reply asked for in the Home chat: the chat to reply in, its title and the
// message's server id (none when it has none).
struct HomeReply {
  std::string chat_id;
  std::string title;
  std::optional<std::uint64_t> message_id;
  bool operator==(const HomeReply&) const = default;
};

}  // namespace tavik::chat_view
