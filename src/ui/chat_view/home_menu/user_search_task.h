#pragma once
// The Add Friend dialog's people search: the latest query wins. It is
// started by the Home menu's effect on the query. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "src/ui/chat_view/home_menu/add_friend_search.h"
#include "src/ui/chat_view/home_menu/home_menu_state.h"
#include "src/ui/friends_api/proto/user_search.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::home_menu {

// What a search writes: the generation it must still hold, the results, and
// the dial row the query was typed under (for the peer hints).
struct UserSearchTarget {
  veltra::Signal<std::uint64_t> generation;
  veltra::Signal<UserSearchHits> results;
  veltra::Signal<std::uint32_t> dial_index;
};

// The signed-in account as the search's own-row rules see it; `tracked`
// re-renders the caller when the own profile changes.
OwnAccount own_search_account(bool tracked);

// The effect on the query: raises the generation; a blank query empties the
// results at once, any other starts the search for the trimmed query.
void start_user_search(const HomeMenuState& s, const std::string& query);

// Searches `query` (leading "@"s removed; nothing left: no request, no
// rows) and writes the answer, or no rows for any failure, only while the
// generation is still `generation`. The rows' peer hints are recorded as
// the answer lands.
veltra::Task<void> run_user_search(UserSearchTarget target, std::string query, std::uint64_t generation);

}  // namespace tavik::chat_view::home_menu
