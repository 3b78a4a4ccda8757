#pragma once
// The chat list's display list: the rows a view keeps, in display order,
// and the display rows of the part of it that is drawn. Main thread only.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/chat_list/chat_list_screen/search_filter.h"
#include "src/ui/chat_list/chat_list_screen/view_filter.h"
#include "src/ui/chat_list/chat_row/chat_row.h"

namespace tavik::chat_list {

// The list draws whole pages of this many rows around the reader's place,
// and reaches this far beyond the visible part (components/row_span.h).
inline constexpr std::size_t kChatListPage = 24;
inline constexpr double kChatListMarginPx = 600;
// Every row of the list is this tall (chat_row.h), so the list knows where
// each row lies before it draws any.
inline constexpr double kChatListRowHeightPx = chat_row::kChatRowHeightPx;

struct DisplayRow {
  std::string chat_id;
  std::string title;
  std::string preview;
  std::string time_text;
  std::int64_t time_at = 0;  // the instant time_text is the age of; 0: a stored label
  std::uint32_t unread = 0;
  std::int64_t last_activity = 0;
  bool pinned_by_default = false;
  bool is_group = false;
  bool operator==(const DisplayRow&) const = default;
};

// The entries a view keeps, in display order, borrowed from the entries it
// was built from (which must outlive it).
struct DisplayList {
  std::vector<const ChatListEntry*> rows;
  bool empty_view = false;    // the view keeps no entry at all
  bool any_archived = false;  // some entry is in the archived set
  bool operator==(const DisplayList&) const = default;
};

// Keeps (chat_list_entry_filter) and sorts (chat_list_row_order, stable):
// linear in the entries, and one sort.
DisplayList build_display_list(const std::vector<ChatListEntry>& entries, const EntryFilter& filter);
// The same without a search text or a user filter.
DisplayList build_display_list(const std::vector<ChatListEntry>& entries, const ChatListViewFlags& view,
                               const std::set<std::string>& hidden, const std::set<std::string>& archived);

// The display rows of the list's rows [first, last) (clamped to the list):
// only the drawn rows are mapped. A direct row's title is its cached
// profile's display name when it has one.
std::vector<DisplayRow> display_rows(const DisplayList& list, std::size_t first, std::size_t last);

// The empty states a view shows when it keeps no entry: one per set flag,
// in the order archived, blocked, unread.
struct EmptyState {
  std::string id;
  std::string title;
  std::string text;
  bool operator==(const EmptyState&) const = default;
};
std::vector<EmptyState> empty_states(const ChatListViewFlags& view, const DisplayList& list);

}  // namespace tavik::chat_list
