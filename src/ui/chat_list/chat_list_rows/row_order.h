#pragma once
// The display order of the chat list. Main thread only.

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"

namespace tavik::chat_list {

// True when `a` sorts before `b`: pinned rows first (the PIN_OVERRIDES entry,
// else pinned_by_default; "self" included only by its default), among them
// those PINNED_ORDER lists, by their first position there; then the newer
// last_activity, then the smaller order. Reads PIN_OVERRIDES and
// PINNED_ORDER (subscribes). Use with a stable sort.
bool chat_list_row_order(const ChatListEntry& a, const ChatListEntry& b);

}  // namespace tavik::chat_list
