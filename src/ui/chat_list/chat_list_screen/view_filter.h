#pragma once
// Which rows a view of the chat list shows. Main thread only.

#include <set>
#include <string>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"

namespace tavik::chat_list {

struct ChatListViewFlags {
  bool archived = false;
  bool blocked = false;
  bool unread = false;
  bool operator==(const ChatListViewFlags&) const = default;
};

// A direct chat in `hidden` is blocked (groups never are). The first flag
// set of blocked, archived, unread decides: Blocked shows blocked chats
// only; Archived only archived ones; Unread unread ones not blocked; the
// main list chats not blocked, an archived one only while it has unread
// messages.
bool kept_in_view(const ChatListEntry& entry, const ChatListViewFlags& view,
                  const std::set<std::string>& hidden, const std::set<std::string>& archived);

}  // namespace tavik::chat_list
