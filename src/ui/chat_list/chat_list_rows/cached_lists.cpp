#include "src/ui/chat_list/chat_list_rows/cached_lists.h"

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/own_identity.h"

namespace tavik::chat_list {

const std::vector<wire::ChatMessage>& CachedLists::of(std::string_view chat_id) {
  static const std::vector<wire::ChatMessage> kNone;
  // The lent list comes back at once for a chat already looked up.
  const std::vector<wire::ChatMessage>* view = chat_local::cached_chat_messages_view(chat_id);
  return view ? *view : kNone;
}

const std::string& CachedLists::own_label() {
  if (!own_label_) own_label_ = chat_local::own_display_label();
  return *own_label_;
}

}  // namespace tavik::chat_list
