#pragma once
// The chat view's people tasks: the Add Friend dialog's search (the latest
// query wins), the open group's first members page, and the member sync
// that adds on the service the members the local role records name. Each
// is started by an effect of the view. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "src/ui/chat_view/mod/add_friend_search.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "src/ui/friends_api/proto/user_search.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view {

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
void start_user_search(const ChatViewState& s, const std::string& query);

// Searches `query` (leading "@"s removed; nothing left: no request, no
// rows) and writes the answer, or no rows for any failure, only while the
// generation is still `generation`. The rows' peer hints are recorded as
// the answer lands.
veltra::Task<void> run_user_search(UserSearchTarget target, std::string query, std::uint64_t generation);

// The member keys MEMBER_ROLES holds for the group (after "{group}::").
std::vector<std::string> group_member_keys(const std::string& group_id);

// Fetches the friends, resolves the group's member keys to account ids,
// and adds each (sorted, once) to the group in turn. Nothing without keys
// or when the friends do not load.
veltra::Task<void> sync_group_members(std::string group_id);

}  // namespace tavik::chat_view
