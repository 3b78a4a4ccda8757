#pragma once
// What the rows and the Home feed read per chat while one build runs: each
// chat's cached message list, lent by chat_local (cached_chat_messages_view:
// nothing is copied, and a stored list is decoded again only when its bytes
// changed), and the own label of outgoing messages, read once. Keep one only
// for the length of a build: a flush of the chat-local lists ends what it
// lends. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_list {

class CachedLists {
 public:
  // The chat's cached list (what load_cached_chat_messages gives); empty
  // when none. The reference stays valid while this object lives.
  const std::vector<wire::ChatMessage>& of(std::string_view chat_id);
  // chat_local::own_display_label(), read on first use.
  const std::string& own_label();

 private:
  std::optional<std::string> own_label_;
};

}  // namespace tavik::chat_list
