#pragma once
// The message search over this device's cached messages. The cached lists
// are decoded and lower-cased once into a corpus, which each keystroke only
// scans. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/chat_list/message_search_view/search_hits.h"

namespace tavik::chat_list {

struct OwnSearchCorpus {
  // Side by side, in the order they are searched: each message text
  // lower-cased, and its hit. The texts sit apart so a scan reads only them.
  std::vector<std::string> folded{};
  std::vector<OwnSearchHit> hits{};
};

// Every cached message with text: a group's cached channels, each direct
// chat and the notes, in the order of `entries`.
OwnSearchCorpus build_own_search_corpus(const std::vector<ChatListEntry>& entries);

// The hits whose lower-cased text contains `query` (lower-cased already), in
// corpus order; none for an empty query.
std::vector<OwnSearchHit> own_chats_search(const OwnSearchCorpus& corpus, std::string_view query);

}  // namespace tavik::chat_list
