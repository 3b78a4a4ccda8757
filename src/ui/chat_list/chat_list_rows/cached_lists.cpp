#include "src/ui/chat_list/chat_list_rows/cached_lists.h"

#include "src/ui/chat_local/chat_cache.h"

namespace tavik::chat_list {

const std::vector<wire::ChatMessage>& CachedLists::of(std::string_view chat_id) {
  if (auto it = lists_.find(chat_id); it != lists_.end()) return it->second;
  auto loaded = chat_local::load_cached_chat_messages(chat_id);
  return lists_.emplace(std::string(chat_id), loaded ? std::move(*loaded) : std::vector<wire::ChatMessage>{})
      .first->second;
}

}  // namespace tavik::chat_list
