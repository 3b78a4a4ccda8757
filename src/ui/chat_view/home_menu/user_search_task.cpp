/*
 * Turns each query into a numbered search. Starting one raises the generation signal, and the
 * spawned task writes its rows only if that number still stands when it resumes. A blank query
 * goes no further than the raise and an emptied list.
 */
#include "src/ui/chat_view/home_menu/user_search_task.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_view/home_menu/add_friend_search.h"
#include "src/ui/friends_api/user_search.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::chat_view::home_menu {

OwnAccount own_search_account(bool tracked) {
  const profile::OwnProfile own = tracked ? profile::read_own_profile_tracked() : profile::load_own_profile();
  return {.account_id = identity::signed_in_account_id().value_or(std::string()),
          .display_name = own.display_name.value_text(),
          .username = own.username.value_text(),
          .phone = own.phone.value_text()};
}

void start_user_search(const HomeMenuState& s, const std::string& query) {
  std::string q = models::trimmed(query);
  const std::uint64_t generation = s.user_search_generation.peek() + 1;
  s.user_search_generation.set(generation);
  // The generation is already raised here, so an answer in flight for the older text cannot refill
  // the list.
  if (q.empty()) {
    s.user_search_results.set(UserSearchHits());
    return;
  }
  UserSearchTarget target{
      .generation = s.user_search_generation, .results = s.user_search_results, .dial_index = s.dial_index};
  veltra::spawn([target, q = std::move(q), generation] { return run_user_search(target, q, generation); });
}

veltra::Task<void> run_user_search(UserSearchTarget target, std::string query, std::uint64_t generation) {
  if (target.generation.peek() != generation) co_return;
  std::string_view bare = query;
  while (bare.starts_with('@')) bare.remove_prefix(1);
  std::vector<wire::UserSearchHit> hits;
  // For "@@@" nothing is left: no request goes out, but the empty hits are still written below,
  // replacing older rows.
  if (!bare.empty()) {
    auto answer = co_await friends_api::search_users(std::string(bare), kUserSearchLimit);
    if (answer) {
      hits.assign(answer->results().begin(), answer->results().end());
    } else {
      veltra::log::logger("chat_view")
          ->debug("user search failed ({})", static_cast<int>(answer.error().kind));
    }
  }
  // The await lets newer queries in: a search holding 4 stops here once the signal reads 5.
  if (target.generation.peek() != generation) co_return;
  // Must come before the results are set, which moves hits away.
  remember_found_row_hints(query,
                           found_rows(query, target.dial_index.peek(), hits, own_search_account(false)));
  target.results.set(UserSearchHits{std::move(hits)});
}

}  // namespace tavik::chat_view::home_menu
