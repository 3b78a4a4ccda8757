#include "src/ui/chat_view/group_info/member_tasks.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "src/ui/app/group_lifecycle/group_tasks.h"
#include "src/ui/app/group_members/role_state.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/chat_view/group_info/member_helpers.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/groups_api/group_membership.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::chat_view::group_info {

namespace {

// The adds that run, as "group\nfriend".
std::set<std::string, std::less<>>& running_adds() {
  static std::set<std::string, std::less<>> adds;
  return adds;
}

std::string add_key(std::string_view group_id, std::string_view account_id) {
  std::string key(group_id);
  key.push_back('\n');
  key.append(account_id);
  return key;
}

veltra::Task<void> run_invite_add(std::string group_id, std::string account_id, std::string display_name) {
  struct Release {
    std::string key;
    ~Release() { running_adds().erase(key); }
  } release{add_key(group_id, account_id)};
  co_await group_lifecycle::add_group_member_task(std::move(group_id), std::move(account_id),
                                                  std::move(display_name));
}

veltra::Task<void> run_nickname_save(std::string group_id, std::string member, std::string nickname) {
  auto saved =
      co_await groups_api::set_member_nickname(std::move(group_id), std::move(member), std::move(nickname));
  if (!saved)
    veltra::log::logger("chat_view")->warn("nickname save failed ({})", static_cast<int>(saved.error().kind));
}

}  // namespace

bool invite_add_running(std::string_view group_id, std::string_view account_id) {
  return running_adds().contains(add_key(group_id, account_id));
}

void on_invite_add_tap(std::string_view group_id, std::string_view account_id,
                       std::string_view display_name) {
  if (!running_adds().insert(add_key(group_id, account_id)).second) return;
  veltra::spawn_detached(
      run_invite_add(std::string(group_id), std::string(account_id), std::string(display_name)));
}

void on_nickname_save(std::string_view group_id, std::string_view nickname, veltra::Signal<bool> open) {
  if (const std::optional<std::string> own = identity::signed_in_account_id()) {
    veltra::spawn_detached(run_nickname_save(std::string(group_id), *own, std::string(nickname)));
  }
  open.set(false);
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

}  // namespace tavik::chat_view::group_info
