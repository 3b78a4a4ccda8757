#pragma once
// Which groups the server last listed as the user's. Until a list arrives
// after launch nothing is known, so a group missing from the set is "not
// known yet" rather than "not a member". Per account, in memory. Main
// thread only.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/groups_api/group_update.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::groups_api {

namespace detail {
inline std::set<std::string, std::less<>> no_server_group_ids() { return {}; }
inline bool not_loaded() { return false; }
}  // namespace detail

// The groups of the last server list, plus those created or joined since.
// Signals, so that a render that asked group_kind_of follows the list.
inline veltra::GlobalSignal<std::set<std::string, std::less<>>> SERVER_GROUP_IDS{detail::no_server_group_ids};
// A server list has arrived since launch (or since sign-in).
inline veltra::GlobalSignal<bool> SERVER_GROUPS_LOADED{detail::not_loaded};

enum class GroupKind : std::uint8_t { Unknown = 0, Member = 1, NotMember = 2 };

// Member when the trimmed id is in the server's set; NotMember once a list
// has arrived, or for a blank id; Unknown before. Reads both signals.
GroupKind group_kind_of(std::string_view group_id);

// The server's list replaces the set and marks it loaded.
void note_server_group_ids(const std::vector<GroupRecord>& groups);

}  // namespace tavik::groups_api
