#pragma once
// The top of the chat list: the search box with its icon, the filter button
// with its "Filter by" menu, the chip of the active user filter, and the two
// scope tabs while a text is typed. Main thread only.

#include "src/ui/chat_list/chat_list_screen/global_search.h"
#include "src/ui/chat_list/chat_list_screen/search_filter.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_list {

inline constexpr std::size_t kSearchMaxChars = 100;

struct SearchState {
  veltra::Signal<UserFilter> user_filter;  // kind None: no filter
  veltra::Signal<bool> filter_menu_open;
  GlobalSearch global;  // holds the text and the scope
  bool operator==(const SearchState&) const = default;
};

veltra::Element search_area(const SearchState& state);
// Empty while the text is empty.
veltra::Element scope_tabs(const SearchState& state);

// What the view menu does to the search: the text empties, the scope goes
// back to "Your chats", the filter menu closes; the user filter stays.
void reset_search(const SearchState& state);

}  // namespace tavik::chat_list
