#pragma once
// The rows of the home chat list, built from local state only: the user's
// groups (USER_GROUPS), every direct chat known here (cached messages, DM
// genesis records, received DM records) and the own notes. Each read
// subscribes, so a render or memo that calls these re-runs when a source
// changes. Main thread only.

#include <optional>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/cached_lists.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"

namespace tavik::chat_list {

// Group rows (last group first), then DM rows (newest activity first), then
// the notes row. A group's preview and unread count cover the channels the
// member may see; a chat's unread messages are incoming ones sent after the
// chat was last opened and not marked seen.
std::vector<ChatListEntry> build_chat_list_rows();
// The same, reading cached lists through `lists` (shared with a feed build).
std::vector<ChatListEntry> build_chat_list_rows(CachedLists& lists);

// Exactly one row: "self", "Self (Only You)", the fixed prompt as preview and
// the age of the newest note as its time label (empty without notes).
std::vector<ChatListEntry> self_notes_chat_entry();

// The row of the chat among build_chat_list_rows(); none when the chat has
// no row.
std::optional<ChatListEntry> find_chat_list_entry(std::string_view chat_id);

}  // namespace tavik::chat_list
