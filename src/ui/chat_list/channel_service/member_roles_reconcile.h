#pragma once
// The chat list's member-roles reconcile: the signed-in member's roles in a
// group, fetched again when a group opens or changes, so that channel
// visibility follows the server; the member's own powers are read after
// each successful roles read. Main thread only.

#include <map>
#include <string>
#include <string_view>

#include "veltra/vdom/global_state.h"

namespace tavik::channel_service {

inline constexpr std::int64_t kReconcileDelaysMs[] = {0, 1000, 3000, 8000};

// Group id -> false once a reconcile succeeded; nothing here stores true.
inline veltra::GlobalState<std::map<std::string, bool, std::less<>>> MEMBER_ROLES_STALE;

// Starts a reconcile for the group unless, without `force`, its roles are
// known fresh or a reconcile already runs. A forced start makes every older
// task of the group end silently at its next check.
void refresh_member_roles(std::string_view group_id, bool force);

}  // namespace tavik::channel_service
