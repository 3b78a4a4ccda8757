#include "src/ui/chat_view/mod/people_tasks.h"

#include <algorithm>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/app/group_members/role_state.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/chat_view/mod/add_friend_search.h"
#include "src/ui/chat_view/mod/member_helpers.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/friends_api/user_search.h"
#include "src/ui/groups_api/group_membership.h"
#include "src/ui/profile/own_profile.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

OwnAccount own_search_account(bool tracked) {
  const profile::OwnProfile own = tracked ? profile::read_own_profile_tracked() : profile::load_own_profile();
  return {.account_id = identity::signed_in_account_id().value_or(std::string()),
          .display_name = own.display_name.value_text(),
          .username = own.username.value_text(),
          .phone = own.phone.value_text()};
}

void start_user_search(const ChatViewState& s, const std::string& query) {
  std::string q = models::trimmed(query);
  const std::uint64_t generation = s.user_search_generation.peek() + 1;
  s.user_search_generation.set(generation);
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
  if (!bare.empty()) {
    auto answer = co_await friends_api::search_users(std::string(bare), kUserSearchLimit);
    if (answer) {
      hits.assign(answer->results().begin(), answer->results().end());
    } else {
      veltra::log::logger("chat_view")
          ->debug("user search failed ({})", static_cast<int>(answer.error().kind));
    }
  }
  if (target.generation.peek() != generation) co_return;
  remember_found_row_hints(query,
                           found_rows(query, target.dial_index.peek(), hits, own_search_account(false)));
  target.results.set(UserSearchHits{std::move(hits)});
}

std::vector<std::string> group_member_keys(const std::string& group_id) {
  std::vector<std::string> keys;
  const std::string scope = group_id + "::";
  const auto& roles = group_members::MEMBER_ROLES.peek();
  for (auto it = roles.lower_bound(scope); it != roles.end() && it->first.starts_with(scope); ++it)
    keys.push_back(it->first.substr(scope.size()));
  return keys;
}

veltra::Task<void> sync_group_members(std::string group_id) {
  const std::vector<std::string> keys = group_member_keys(group_id);
  if (keys.empty()) co_return;
  auto graph = co_await friends_api::fetch_friends();
  if (!graph) co_return;
  std::vector<std::string> accounts = resolve_member_keys(keys, graph->accepted_rich);
  std::sort(accounts.begin(), accounts.end());
  accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
  for (std::string& account : accounts) co_await groups_api::add_group_member(group_id, std::move(account));
}

}  // namespace tavik::chat_view
