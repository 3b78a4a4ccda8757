/*
 * Replaces the local friendship state with what the server holds. The graph is fetched first, then
 * the tags, and after each fetch the session epoch is compared again, since the user may have
 * signed out or switched accounts while it ran. The handle map is set between the two fetches; the
 * tags and the id sets are set after the second, with no suspension in between.
 */
#include "src/ui/contact_card/friend_state/friendship_rehydrate.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/models/session_epoch.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::friend_state {

namespace {

// Entries without an id, or with an empty one, are skipped, and repeated ids collapse into one.
std::set<std::string> ids_of(const std::vector<friends_api::FriendEntry>& entries) {
  std::set<std::string> ids;
  for (const auto& entry : entries)
    if (entry.tavikaccountid && !entry.tavikaccountid->empty()) ids.insert(*entry.tavikaccountid);
  return ids;
}

// Merges the server's tags with recent local edits. An edit made 4,999 ms ago still wins; one made
// 5,000 ms ago is dropped from the record and the server's tags stand.
void apply_server_tags(std::map<std::string, std::vector<std::string>> server) {
  auto& edits = *user_state_sync::RECENT_FRIEND_TAG_EDITS;
  const std::int64_t now = models::now_unix_ms();
  std::erase_if(edits, [now](const auto& edit) { return now - edit.second >= kRecentTagEditMs; });
  FriendTags tags(std::make_move_iterator(server.begin()), std::make_move_iterator(server.end()));
  const FriendTags& local = FRIEND_TAGS.peek();
  for (const auto& [account, at] : edits) {
    auto mine = local.find(account);
    // A recent edit with no local tags means they were removed here. Without the erase, the
    // server's older list would bring them back.
    if (mine == local.end() || mine->second.empty()) {
      tags.erase(account);
    } else {
      tags[account] = mine->second;
    }
  }
  FRIEND_TAGS.set(std::move(tags));
}

}  // namespace

veltra::Task<void> force_friendship_state_rehydrate(std::int64_t epoch) {
  auto graph = co_await friends_api::fetch_friends();
  if (!graph || !models::is_session_epoch_current(epoch)) co_return;
  if (friends_api::is_legacy_friend_graph(*graph)) {
    veltra::log::logger("friends")->warn(
        "force_friendship_state_rehydrate: gateway returned legacy uid-only friend graph (no *_rich arrays). "
        "Skipping signal overwrite — gateway needs redeploy with commit 47dae57. Local friendship signals "
        "preserved.");
    co_return;
  }
  api::set_friend_graph_handles(friends_api::friend_username_index(*graph));
  // The tags are optional: if their fetch fails, the local ones stay and the sets below are still
  // replaced.
  auto tags = co_await friends_api::fetch_friend_tags();
  // Needed a second time, because the session can change during the tag fetch as well; the old
  // account's graph would otherwise fill the new account's sets.
  if (!models::is_session_epoch_current(epoch)) co_return;
  if (tags) apply_server_tags(std::move(*tags));
  // Each set is replaced whole, not merged, so an id the server no longer lists disappears here
  // too. These calls bypass the writers in friend_sets.cpp, which schedule a push after each
  // change.
  ACCEPTED_FRIENDS.set(ids_of(graph->accepted_rich));
  PENDING_FRIEND_REQUESTS.set(ids_of(graph->sent_rich));
  INCOMING_FRIEND_REQUESTS.set(ids_of(graph->received_rich));
  DELETED_FRIENDS.set(ids_of(graph->removed_rich));
  BLOCKED_USERS.set(ids_of(graph->blocked_rich));
  INCOMING_BLOCKS.set({graph->blocked_by.begin(), graph->blocked_by.end()});
}

void start_friendship_rehydrate() {
  // The epoch is taken now, not when the task resumes, which ties the result to the account signed
  // in at this call.
  identity::spawn_for_session(force_friendship_state_rehydrate(models::peek_session_epoch()));
}

void request_friendship_rehydrate() {
  if (user_state_sync::USER_STATE_HYDRATED.peek()) start_friendship_rehydrate();
}

}  // namespace tavik::friend_state
