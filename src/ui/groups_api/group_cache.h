#pragma once
// What the groups client remembers in memory about each group it has asked
// the server for: for now the member count. Empty at launch and after
// sign-out; nothing fills it yet, so every lookup answers none until the
// group fetches do. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::groups_api {

using GroupMemberCounts = std::map<std::string, std::uint64_t, std::less<>>;

inline GroupMemberCounts no_group_member_counts() { return {}; }

// Group id -> the member count the server last gave.
inline veltra::GlobalSignal<GroupMemberCounts> GROUP_MEMBER_COUNTS{no_group_member_counts};

// The cached member count of the group, or none. Reads the signal, so a
// render that asks re-runs when a count arrives.
std::optional<std::uint64_t> group_cache_lookup(std::string_view group_id);

}  // namespace tavik::groups_api
