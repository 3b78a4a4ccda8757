#pragma once
// The rows of the home chat list, built from the stored group, DM and
// self-note records. Each read subscribes (the chats' cached message lists
// through the refresh tick), so a render or memo that calls these re-runs
// when a source changes. Main thread only.

#include <optional>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/cached_lists.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"

namespace tavik::chat_list {

// In build order, not display order: group rows (USER_GROUPS from its last
// record, order 0, 1, ...), DM rows (RECEIVED_DM_CHANNELS from its last
// record, order 1000, 1001, ...), then the notes row.
// A group's preview is its preview-state message (from 1000 ms on), else
// the newest message of a channel the member can open (openable_channels.h),
// else its bio or "Group created — say hi."; its unread count covers those
// channels only. A DM
// row needs a message to show; its unread count is the inbound messages
// since it was last opened, each message once.
// In Law Enforcement mode: the inspected account's groups and DM chats, or
// nothing while no account is inspected.
std::vector<ChatListEntry> build_chat_list_rows();
// The same, reading cached lists through `lists` (shared with a feed build).
std::vector<ChatListEntry> build_chat_list_rows(CachedLists& lists);

// Exactly one row: "self", "Self (Only You)", the fixed prompt as preview and
// the age of the newest note as its time label (empty without notes).
std::vector<ChatListEntry> self_notes_chat_entry();

// The notes row for "self"; none for any other id.
std::optional<ChatListEntry> find_chat_list_entry(std::string_view chat_id);

// The row of any chat among build_chat_list_rows(), equal to the one there,
// built without the others; none when the chat has no row.
std::optional<ChatListEntry> listed_chat_entry(std::string_view chat_id);

// The title shown for another chat (a forward's source, a Home line's chat):
// its chat-list title, else the name of the user's group of that id; none
// when neither is known.
std::optional<std::string> known_chat_title(std::string_view chat_id);
// The same, with the chat's row of the chat list (none: not listed) looked
// up once by a caller that needs it for more than the title.
std::optional<std::string> known_chat_title(std::string_view chat_id,
                                            const std::optional<ChatListEntry>& listed);

}  // namespace tavik::chat_list
