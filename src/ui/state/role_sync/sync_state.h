#pragma once
// What the role writes and fetches keep while the program runs: the
// generation of the latest change to each thing (a task started with an
// older one ends silently at its next check), role changes sent but not yet
// confirmed, and the fetches already started. Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "veltra/vdom/global_state.h"

namespace tavik::role_sync {

// (group id, member reference or account key, role id or power key).
using SyncKey = std::tuple<std::string, std::string, std::string>;
// (group id, member reference or account key).
using MemberKey = std::pair<std::string, std::string>;

// Latest role grant or revoke per (group, member, role); per power key; per
// (group, member) for the name colour. Counters only grow while the program
// runs, sign-out included, so a task from before never becomes current again.
std::map<SyncKey, std::uint64_t>& role_sync_generations();
std::map<SyncKey, std::uint64_t>& power_sync_generations();
std::map<MemberKey, std::uint64_t>& name_color_sync_generations();

// Adds one to the counter and answers the new value.
std::uint64_t next_generation(std::map<SyncKey, std::uint64_t>& generations, const SyncKey& key);
std::uint64_t next_name_color_generation(const MemberKey& key);
bool is_current_role_sync(const SyncKey& key, std::uint64_t generation);
bool is_current_power_sync(const SyncKey& key, std::uint64_t generation);
bool is_current_name_color_sync(const MemberKey& key, std::uint64_t generation);

// (group, account key, role) -> true for a grant, false for a revoke;
// emptied at sign-out.
std::map<SyncKey, bool>& pending_role_changes();
void record_pending_role_change(const SyncKey& key, bool grant);
void clear_pending_role_change(const SyncKey& key);

// Role fetches started, by (group, account key); emptied at 2048 pairs and
// at sign-out.
inline constexpr std::size_t kRoleSyncInflightLimit = 2048;
inline veltra::GlobalState<std::set<MemberKey>> ROLE_SYNC_INFLIGHT;
// Power fetches started, by (group, member reference); emptied at sign-out only.
inline veltra::GlobalState<std::set<MemberKey>> POWER_SYNC_REQUESTED;
// Groups whose custom role definitions were ensured on the server; emptied
// at sign-out.
std::set<std::string, std::less<>>& roles_ensure_started();

}  // namespace tavik::role_sync
