#pragma once
// The chat list's display list: the rows a view keeps, in display order,
// cut to the visible limit. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/chat_list/chat_list_screen/search_filter.h"
#include "src/ui/chat_list/chat_list_screen/view_filter.h"

namespace tavik::chat_list {

// The rows a view lays out at first, and how many more each approach to the
// end adds: a few screens, so a large account's list costs what a small
// one's does until the user scrolls.
inline constexpr std::uint64_t kChatListPage = 24;
// How near the end of the list a scroll must come to show another page.
inline constexpr double kChatListPagingMarginPx = 400;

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

struct DisplayList {
  std::vector<DisplayRow> rows;
  bool empty_view = false;    // the view keeps no entry at all
  bool any_archived = false;  // some entry is in the archived set
  bool operator==(const DisplayList&) const = default;
};

// Keeps (chat_list_entry_filter), sorts (chat_list_row_order, stable) and
// maps the first `limit`. A direct row's title is its cached profile's
// display name when it has one.
DisplayList build_display_list(const std::vector<ChatListEntry>& entries, const EntryFilter& filter,
                               std::uint64_t limit);
// The same without a search text or a user filter.
DisplayList build_display_list(const std::vector<ChatListEntry>& entries, const ChatListViewFlags& view,
                               const std::set<std::string>& hidden, const std::set<std::string>& archived,
                               std::uint64_t limit);

// The empty states a view shows when it keeps no entry: one per set flag,
// in the order archived, blocked, unread.
struct EmptyState {
  std::string id;
  std::string title;
  std::string text;
  bool operator==(const EmptyState&) const = default;
};
std::vector<EmptyState> empty_states(const ChatListViewFlags& view, const DisplayList& list);

// The paging step of one scroll report: the limit grows by a page when the
// report comes within the margin of the end while the latch is off; the
// latch turns on there and off away from the end.
struct Paging {
  std::uint64_t limit = kChatListPage;
  bool near_end = false;  // the latch
  bool operator==(const Paging&) const = default;
};
Paging page_on_scroll(Paging paging, double scroll_top, double visible_height, double content_height);

}  // namespace tavik::chat_list
