#pragma once
// The locked and read channels and the locked categories of the groups, as
// their configurations last said: entries are group id + "::" + a channel or
// category key. In memory: empty at launch and after sign-out, filled when a
// group's configuration is applied. Main thread only.

#include <set>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::groups_api {

using GroupScopedSet = std::set<std::string, std::less<>>;

namespace detail {
inline GroupScopedSet no_entries() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<GroupScopedSet> LOCKED_CHANNELS{detail::no_entries};
// Kept only so that the next configuration push sends it back.
inline veltra::GlobalSignal<GroupScopedSet> READ_CHANNELS{detail::no_entries};
inline veltra::GlobalSignal<GroupScopedSet> LOCKED_CATEGORIES{detail::no_entries};

}  // namespace tavik::groups_api
