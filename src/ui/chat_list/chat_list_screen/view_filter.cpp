/*
 * Sorts one row in or out of a view from its set memberships, its unread count and the view flags.
 */
#include "src/ui/chat_list/chat_list_screen/view_filter.h"

namespace tavik::chat_list {

bool kept_in_view(const ChatListEntry& entry, const ChatListViewFlags& view,
                  const std::set<std::string>& hidden, const std::set<std::string>& archived) {
  const bool blocked = !entry.is_group && hidden.contains(entry.id);
  const bool is_archived = archived.contains(entry.id);
  if (view.blocked) return blocked;
  // Blocking is not tested here, so a chat in both sets still shows.
  if (view.archived) return is_archived;
  if (view.unread) return entry.unread > 0 && !blocked;
  return !blocked && (!is_archived || entry.unread > 0);
}

}  // namespace tavik::chat_list
