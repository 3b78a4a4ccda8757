/*
 * Holds the one installed set of hooks and picks the feed's entries through it, or by a plain rule
 * while no filter is installed.
 */
#include "src/ui/home_feed/home_feed_hooks.h"

#include <utility>
#include "veltra/hook_registry.h"

namespace tavik::home_feed {

namespace {
// A process-wide installation, not per-account state.
HomeFeedHooks& installed() {
  // Built on first use, so the registration below can take its address whatever the order of
  // static initialization.
  static HomeFeedHooks hooks;
  return hooks;
}
}  // namespace

// Replaces the whole set, so installing empty hooks brings the fallback back.
void install_home_feed_hooks(HomeFeedHooks hooks) { installed() = std::move(hooks); }

VELTRA_REGISTER_HOOKS(HomeFeedHooks, &installed(), kept_entries);

KeptEntries home_feed_kept_entries(const std::vector<chat_list::ChatListEntry>& entries) {
  // An empty std::function tests false; calling it would throw.
  if (const auto& kept = installed().kept_entries) return kept(entries);
  KeptEntries all;
  for (const auto& entry : entries) {
    if (entry.id != chat_list::kSelfNotesEntryId) all.insert(entry.id);
  }
  return all;
}

}  // namespace tavik::home_feed
