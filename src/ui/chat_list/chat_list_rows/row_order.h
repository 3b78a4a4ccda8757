#pragma once
// The display order of the chat list. Main thread only.

#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"

namespace tavik::chat_list {

// True when `a` sorts before `b`: pinned rows first (the PIN_OVERRIDES entry,
// else pinned_by_default; "self" included only by its default), among them
// those PINNED_ORDER lists, by their first position there; then the newer
// last_activity, then the smaller order. Reads PIN_OVERRIDES and
// PINNED_ORDER (subscribes). Use with a stable sort.
bool chat_list_row_order(const ChatListEntry& a, const ChatListEntry& b);

// Sorts `rows` as a stable sort by chat_list_row_order would, reading each
// row's pin state once rather than at every comparison.
void sort_chat_list_rows(std::vector<const ChatListEntry*>& rows);

}  // namespace tavik::chat_list
