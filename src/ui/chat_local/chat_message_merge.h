#pragma once
// Merging a list of messages into the list a chat has stored: a record the
// store already holds (by client nonce, then by server id) is replaced where
// it stands, a bare duplicate of a local line is dropped, anything else is
// appended. Local ids stay unique: an appended or replacing record whose id
// another stored record holds takes a free one. Main thread only.

#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

// The merge alone. An empty stored list gives `incoming` as it is.
std::vector<wire::ChatMessage> merge_chat_messages(std::vector<wire::ChatMessage> stored,
                                                   std::vector<wire::ChatMessage> incoming);

// Loads the chat's list (none: empty), merges `incoming` into it and stores
// the result.
void chat_message_merge(std::string_view chat_id, std::vector<wire::ChatMessage> incoming);

}  // namespace tavik::chat_local
