#include "src/ui/chat_list/chat_list_rows/cached_lists.h"

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/own_identity.h"

namespace tavik::chat_list {

const std::vector<wire::ChatMessage>& CachedLists::of(std::string_view chat_id) {
  static const std::vector<wire::ChatMessage> kNone;
  if (auto it = lists_.find(chat_id); it != lists_.end()) return *it->second;
  const std::vector<wire::ChatMessage>* view = chat_local::cached_chat_messages_view(chat_id);
  return *lists_.emplace(std::string(chat_id), view ? view : &kNone).first->second;
}

const std::string& CachedLists::own_label() {
  if (!own_label_) own_label_ = chat_local::own_display_label();
  return *own_label_;
}

}  // namespace tavik::chat_list
