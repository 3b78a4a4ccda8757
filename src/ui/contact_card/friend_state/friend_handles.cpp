/*
 * Pulls the friend graph and replaces the handles known for the account's peers. Being signed out,
 * a failed fetch, a change of account or a legacy graph each end the task early and leave the
 * current handles in place.
 */
#include "src/ui/contact_card/friend_state/friend_handles.h"

#include <optional>
#include <string>

#include "src/ui/app/identity/identity.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/friends_api/friend_graph.h"
#include "veltra/logging.h"

namespace tavik::friend_state {

veltra::Task<void> refresh_friend_handles() {
  // Copied before the fetch suspends, so it can be compared with whoever is signed in afterwards.
  const std::optional<std::string> account = identity::signed_in_account_id();
  if (!account) co_return;
  auto graph = co_await friends_api::fetch_friends();
  if (!graph) co_return;
  // A graph pulled for the previous account must not name this one's peers.
  if (identity::signed_in_account_id() != account) co_return;
  if (friends_api::is_legacy_friend_graph(*graph)) {
    veltra::log::logger("friends")->warn(
        "force_friendship_state_rehydrate: gateway returned legacy uid-only friend graph (no *_rich arrays). "
        "Skipping signal overwrite — gateway needs redeploy with commit 47dae57. Local friendship signals "
        "preserved.");
    co_return;
  }
  api::set_friend_graph_handles(friends_api::friend_username_index(*graph));
}

}  // namespace tavik::friend_state
