/*
 * Keeps the bookkeeping that lets a background task notice its work has been overtaken. Starting a
 * change raises the counter for its key and hands back the new value; the task later compares the
 * value it holds with the counter and is current only while the two match. The counters are plain
 * function statics, apart from the account-scoped state declared below them.
 */
#include "src/ui/state/role_sync/sync_state.h"

#include "veltra/vdom/global_state.h"

namespace tavik::role_sync {

namespace {

template <typename Key>
bool is_current(const std::map<Key, std::uint64_t>& generations, const Key& key, std::uint64_t generation) {
  // Looked up with find so that a check adds no entry. A key that was never counted is current for
  // no generation, zero included.
  auto it = generations.find(key);
  return it != generations.end() && it->second == generation;
}

// The account's own: a sign-out forgets them.
veltra::GlobalState<std::map<SyncKey, bool>> PENDING_ROLE_CHANGES;
veltra::GlobalState<std::set<std::string, std::less<>>> ROLES_ENSURE_STARTED;

}  // namespace

std::map<SyncKey, std::uint64_t>& role_sync_generations() {
  static std::map<SyncKey, std::uint64_t> generations;
  return generations;
}

std::map<SyncKey, std::uint64_t>& power_sync_generations() {
  static std::map<SyncKey, std::uint64_t> generations;
  return generations;
}

std::map<MemberKey, std::uint64_t>& name_color_sync_generations() {
  static std::map<MemberKey, std::uint64_t> generations;
  return generations;
}

std::uint64_t next_generation(std::map<SyncKey, std::uint64_t>& generations, const SyncKey& key) {
  // A missing key starts at zero, so the first change gets 1; once a second gets 2, the holder of
  // 1 is stale.
  return ++generations[key];
}

std::uint64_t next_name_color_generation(const MemberKey& key) {
  return ++name_color_sync_generations()[key];
}

bool is_current_role_sync(const SyncKey& key, std::uint64_t generation) {
  return is_current(role_sync_generations(), key, generation);
}

bool is_current_power_sync(const SyncKey& key, std::uint64_t generation) {
  return is_current(power_sync_generations(), key, generation);
}

bool is_current_name_color_sync(const MemberKey& key, std::uint64_t generation) {
  return is_current(name_color_sync_generations(), key, generation);
}

std::map<SyncKey, bool>& pending_role_changes() { return *PENDING_ROLE_CHANGES; }

// A later change to the same key replaces the earlier one, so only the last grant or revoke is
// kept.
void record_pending_role_change(const SyncKey& key, bool grant) { pending_role_changes()[key] = grant; }

void clear_pending_role_change(const SyncKey& key) { pending_role_changes().erase(key); }

std::set<std::string, std::less<>>& roles_ensure_started() { return *ROLES_ENSURE_STARTED; }

}  // namespace tavik::role_sync
