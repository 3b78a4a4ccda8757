#pragma once
// The two call registries, keyed by call id: the calls known to be over, and
// the group call still running in each chat. Message rows read both to tell
// whether a call line still belongs to a running call, so both are signals.
// In memory only; empty at launch and again after sign-out. Main thread only.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::calls {

using CallIdSet = std::set<std::string, std::less<>>;
using GroupCallMap = std::map<std::string, std::string, std::less<>>;

namespace detail {
inline CallIdSet no_ended_calls() { return {}; }
inline GroupCallMap no_group_calls() { return {}; }
}  // namespace detail

// Calls that are over and logged. Only grows while the client runs.
inline veltra::GlobalSignal<CallIdSet> ENDED_CALL_IDS{detail::no_ended_calls};
// Chat id -> call id of the group call still running in that chat.
inline veltra::GlobalSignal<GroupCallMap> ACTIVE_GROUP_CALLS{detail::no_group_calls};

// Nothing for an empty list. Otherwise drops every chat whose running group
// call is among `call_ids`, then adds the ids to ENDED_CALL_IDS unless every
// one is there already (so the rows are not told twice).
void mark_calls_ended(const std::vector<std::string>& call_ids);

// The chat's running group call is `call_id`, replacing another; nothing for
// an empty id, an ended call or the entry already held.
void remember_group_call(std::string_view chat_id, std::string_view call_id);

// The chat runs no group call any more.
void forget_group_call(std::string_view chat_id);

}  // namespace tavik::calls
