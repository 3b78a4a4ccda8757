/*
 * Turns the chat entries into what the list draws, in two steps. build_display_list filters and
 * sorts all entries once per change and keeps only pointers to them; display_rows then works out
 * titles and time texts for just the slice that is drawn. The entries must therefore stay unmoved
 * and unchanged in number while a DisplayList is in use. empty_states picks its texts from the two
 * flags that the first step sets.
 */
#include "src/ui/chat_list/chat_list_screen/display_rows.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_rows/row_order.h"
#include "src/ui/chat_local/recency_index.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/state/device_time/time_texts.h"

namespace tavik::chat_list {

namespace {

// The instant the row's time is the age of; none: the entry's own label.
std::optional<std::int64_t> time_at(const ChatListEntry& e) {
  // 0 means the entry carries no activity time; the recency index is asked next, by chat id.
  if (e.last_activity != 0) return e.last_activity;
  return chat_local::chat_last_activity_ms(e.id);
}

std::string display_title(const ChatListEntry& e) {
  if (e.is_group) return e.title;
  // A direct entry's title is also the key for the profile lookup. A profile with an empty display
  // name counts as none, so the row never loses its title to it.
  if (auto profile = api::cached_profile_lookup(e.title); profile && !profile->display_name().empty()) {
    return profile->display_name();
  }
  return std::string(models::trim_white_space(e.title));
}

}  // namespace

DisplayList build_display_list(const std::vector<ChatListEntry>& entries, const ChatListViewFlags& view,
                               const std::set<std::string>& hidden, const std::set<std::string>& archived) {
  return build_display_list(
      entries, EntryFilter{.excluded_dm_chats = &hidden, .set_aside_chats = &archived, .view = view});
}

DisplayList build_display_list(const std::vector<ChatListEntry>& entries, const EntryFilter& filter) {
  DisplayList out;
  for (const ChatListEntry& e : entries) {
    // Looks at all entries, before the filter, so an archived chat hidden by a search still
    // counts. The set is dereferenced unchecked: the caller must provide it.
    if (filter.set_aside_chats->contains(e.id)) {
      out.any_archived = true;
      break;
    }
  }
  out.rows = chat_list_entry_filter(entries, filter);
  out.empty_view = out.rows.empty();
  sort_chat_list_rows(out.rows);
  return out;
}

std::vector<DisplayRow> display_rows(const DisplayList& list, std::size_t first, std::size_t last) {
  last = std::min(last, list.rows.size());
  std::vector<DisplayRow> rows;
  // Also covers a start past the end: of 4 rows, [0, 24) gives 4 and [24, 48) none. Without it the
  // unsigned subtraction below would wrap.
  if (first >= last) return rows;
  rows.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    const ChatListEntry& e = *list.rows[i];
    const std::optional<std::int64_t> at = time_at(e);
    // time_at may come from the recency index while last_activity stays 0, so the two can differ.
    rows.push_back({.chat_id = e.id,
                    .title = display_title(e),
                    .preview = e.preview,
                    .time_text = at ? device_time::format_time_ago(*at) : e.time_label,
                    .time_at = at.value_or(0),
                    .unread = e.unread,
                    .last_activity = e.last_activity,
                    .pinned_by_default = e.pinned_by_default,
                    .is_group = e.is_group});
  }
  return rows;
}

std::vector<EmptyState> empty_states(const ChatListViewFlags& view, const DisplayList& list) {
  std::vector<EmptyState> states;
  if (!list.empty_view) return states;
  if (view.archived) {
    // An empty view although archived chats exist means that a search or filter hid them, which
    // calls for other advice.
    states.push_back(list.any_archived ? EmptyState{"chat-list-empty-archived", "No Matching Archived Chats",
                                                    "Clear the search or filter to see every archived chat."}
                                       : EmptyState{"chat-list-empty-archived", "No Archived Chats",
                                                    "Long-press a chat and tap Archive to move it here."});
  }
  if (view.blocked) {
    states.push_back({"chat-list-empty-blocked", "No Blocked Chats",
                      "Block someone from their contact card and their 1-on-1 chat moves here."});
  }
  if (view.unread) {
    states.push_back({"chat-list-empty-unread", "No Unread Messages",
                      "You're all caught up \u2014 new unread chats will appear here."});
  }
  return states;
}

}  // namespace tavik::chat_list
