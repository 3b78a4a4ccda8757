#include "src/ui/chat_messages_api/account/profile_prefetch.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/key_sets.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/state/identity/session_scope.h"
#include "veltra/notify.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

constexpr std::size_t kIdsPerPass = 64;
constexpr std::size_t kNamesPerPass = 32;

struct PrefetchState {
  std::set<std::string> pending_ids;
  std::set<std::string> unnamed_ids;
  std::set<std::string> pending_slugs;
  std::set<std::string> resolved_slugs;
  std::size_t passes = 0;
};

// The loop's handle: the loop outlives a sign-out, so its wake does too.
veltra::Notify& prefetch_wake() {
  static veltra::Notify wake;
  return wake;
}

// A wake kept from the last account would start a pass for nothing.
veltra::GlobalState<PrefetchState> PROFILE_PREFETCH{[] {
  prefetch_wake().forget_kept();
  return PrefetchState{};
}};
PrefetchState& state() { return *PROFILE_PREFETCH; }

std::vector<std::string> take(std::set<std::string>& from, std::size_t count) {
  std::vector<std::string> taken;
  while (!from.empty() && taken.size() < count)
    taken.push_back(std::move(from.extract(from.begin()).value()));
  return taken;
}

void resolve_name(const std::string& name) {
  state().resolved_slugs.insert(name);
  cap_key_set(state().resolved_slugs);
}

// The loop outlives a sign-out, but what a pass took belongs to the session
// it was taken in: once that session ends, nothing of it is asked for again
// under the next account's bearer or put back into the next account's queue.
veltra::Task<void> prefetch_ids() {
  std::vector<std::string> ids = take(state().pending_ids, kIdsPerPass);
  if (ids.empty()) co_return;
  const identity::SessionScope asked = identity::current_session_scope();
  auto found = co_await lookup_profiles(ids);
  if (!identity::session_scope_holds(asked)) co_return;
  if (!found) {
    state().pending_ids.insert(ids.begin(), ids.end());
    co_return;
  }
  for (const std::string& id : ids) {
    if (!found->contains(id)) state().unnamed_ids.insert(id);
  }
  cap_key_set(state().unnamed_ids);
  if (!found->empty()) PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
}

veltra::Task<void> prefetch_names() {
  bool any_found = false;
  const identity::SessionScope asked = identity::current_session_scope();
  for (const std::string& name : take(state().pending_slugs, kNamesPerPass)) {
    if (!identity::session_scope_holds(asked)) co_return;
    const auto key = account_slug_key(name);
    // A name the service could never be asked about counts as settled, so
    // it cannot hold back the names behind it pass after pass.
    if (!key) {
      resolve_name(name);
      continue;
    }
    const bool found = (co_await fetch_account_by_slug(name)).has_value();
    if (!identity::session_scope_holds(asked)) co_return;
    if (found) {
      any_found = true;
      resolve_name(name);
    } else if (is_missing_slug(*key)) {
      resolve_name(name);
    } else {
      state().pending_slugs.insert(name);
    }
  }
  if (any_found) PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
}

}  // namespace

void request_profile_by_id(std::string_view account_key) {
  if (!parse_account_id(account_key)) return;
  if (auto entry = cached_profile(account_key);
      entry && !models::trim_white_space(entry->avatar_url()).empty()) {
    return;
  }
  std::string key(models::trim_white_space(account_key));
  if (state().unnamed_ids.contains(key)) return;
  state().pending_ids.insert(std::move(key));
  prefetch_wake().notify();
}

void request_profile_by_name(std::string_view name) {
  name = models::trim_white_space(name);
  while (name.starts_with('@')) name.remove_prefix(1);
  if (name.empty() || parse_account_id(name)) return;
  if (auto entry = cached_profile_lookup(name);
      entry && !models::trim_white_space(entry->display_name()).empty()) {
    return;
  }
  std::string kept(name);
  if (state().resolved_slugs.contains(kept)) return;
  state().pending_slugs.insert(std::move(kept));
  prefetch_wake().notify();
}

veltra::Task<void> profile_prefetch_task() {
  for (;;) {
    co_await prefetch_ids();
    co_await prefetch_names();
    ++state().passes;
    if (!state().pending_ids.empty() || !state().pending_slugs.empty()) {
      co_await veltra::sleep(std::chrono::seconds(2));
    } else {
      co_await prefetch_wake().wait_or_timeout(std::chrono::seconds(30));
    }
  }
}

namespace testing {
std::size_t pending_profile_ids() { return state().pending_ids.size(); }
std::size_t pending_profile_names() { return state().pending_slugs.size(); }
std::size_t profile_prefetch_passes() { return state().passes; }
}  // namespace testing

}  // namespace tavik::api
