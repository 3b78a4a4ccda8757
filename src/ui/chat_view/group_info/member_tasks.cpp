/*
 * Runs the member work of a group: invite adds, nickname saves, the member sync, mutes and kicks.
 * Handlers take views, copy them into strings and spawn a task that owns its arguments, so nothing
 * depends on the caller once they return. The set behind running_adds() links taps and tasks: a
 * tap enters a key, and the task's end removes it. Mute and kick resolve the member first, ask the
 * service next, and write the audit line only after it accepted.
 */
#include "src/ui/chat_view/group_info/member_tasks.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/chat_view/group_info/member_helpers.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/groups_api/group_membership.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"

namespace tavik::chat_view::group_info {

namespace {

// The adds that run, as "group\nfriend".
std::set<std::string, std::less<>>& running_adds() {
  // One set for the whole process, with no lock, which is why it must stay on the main thread.
  static std::set<std::string, std::less<>> adds;
  return adds;
}

// The line break keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would give
// the same key.
std::string add_key(std::string_view group_id, std::string_view account_id) {
  std::string key(group_id);
  key.push_back('\n');
  key.append(account_id);
  return key;
}

veltra::Task<void> run_invite_add(std::string group_id, std::string account_id, std::string display_name) {
  // Removes the key when the coroutine's frame goes away, whether the add succeeded, failed or
  // threw; otherwise the friend could not be added again. It is built before the call below
  // because that call moves both ids away.
  struct Release {
    std::string key;
    ~Release() { running_adds().erase(key); }
  } release{add_key(group_id, account_id)};
  co_await group_lifecycle::add_group_member_task(std::move(group_id), std::move(account_id),
                                                  std::move(display_name));
}

// The dialog closes without waiting for this, so a failure shows up in the log and not in the
// dialog.
veltra::Task<void> run_nickname_save(std::string group_id, std::string member, std::string nickname) {
  auto saved =
      co_await groups_api::set_member_nickname(std::move(group_id), std::move(member), std::move(nickname));
  if (!saved)
    veltra::log::logger("chat_view")->warn("nickname save failed ({})", static_cast<int>(saved.error().kind));
}

std::optional<std::string> mute_path(std::string_view group_id, std::string_view member) {
  auto path = api::format_path("/v1/groups/{}/members/{}/mute", {group_id, member});
  if (!path) return std::nullopt;
  return std::move(*path);
}

}  // namespace

bool invite_add_running(std::string_view group_id, std::string_view account_id) {
  return running_adds().contains(add_key(group_id, account_id));
}

void on_invite_add_tap(std::string_view group_id, std::string_view account_id,
                       std::string_view display_name) {
  // Inserting is both the test and the claim: a second tap finds the key already there and stops.
  // It happens before the spawn, so there is no gap between two quick taps.
  if (!running_adds().insert(add_key(group_id, account_id)).second) return;
  identity::spawn_for_session(
      run_invite_add(std::string(group_id), std::string(account_id), std::string(display_name)));
}

void on_nickname_save(std::string_view group_id, std::string_view nickname, veltra::Signal<bool> open) {
  // With nobody signed in nothing is sent, but the dialog still closes.
  if (const std::optional<std::string> own = identity::signed_in_account_id()) {
    identity::spawn_for_session(run_nickname_save(std::string(group_id), *own, std::string(nickname)));
  }
  open.set(false);
}

std::vector<std::string> group_member_keys(const std::string& group_id) {
  std::vector<std::string> keys;
  const std::string scope = group_id + "::";
  const auto& roles = group_members::MEMBER_ROLES.peek();
  // The map is ordered, so the group's keys lie side by side: start at the first key not below
  // "grp-m::" and stop at the first without that prefix. The "::" in the prefix keeps a group such
  // as "grp-m2" out.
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
  // unique drops only neighbours, so the sort has to come first. It is needed because a user name
  // and an account key can resolve to the same id.
  accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
  // One add at a time; the result is not read, so the loop moves on to the next account whatever
  // it says.
  for (std::string& account : accounts) co_await groups_api::add_group_member(group_id, std::move(account));
}

std::optional<std::uint64_t> mute_duration_ms(std::uint8_t duration_index) {
  // 64 bits are needed: a year is 365 * 86,400,000 = 31,536,000,000 ms, more than 32 bits can
  // hold. A month counts as 30 days.
  constexpr std::uint64_t kDayMs = 86'400'000;
  constexpr std::uint64_t kDays[] = {1, 7, 30, 365};
  if (duration_index >= std::size(kDays)) return std::nullopt;
  return kDays[duration_index] * kDayMs;
}

std::string_view mute_duration_label(std::uint8_t duration_index) {
  constexpr std::string_view kLabels[] = {"1 day", "1 week", "1 month", "1 year", "permanently"};
  // Clamps to the last label, so 9 reads as "permanently". The view points into a string literal
  // and stays valid after the return.
  return kLabels[std::min<std::size_t>(duration_index, std::size(kLabels) - 1)];
}

veltra::Task<void> mute_member_task(conversation::Conversation conversation, MemberTarget target,
                                    std::uint8_t duration_index) {
  constexpr std::string_view kFailed = "Couldn\u2019t mute that member. Please try again.";
  // Resolves from the reference, not from the shown name, which is used only in the texts below.
  const auto member = group_members::resolve_member_identity(target.group_id, target.reference);
  if (!member) {
    toast::show_toast("Couldn\u2019t resolve that member \u2014 reopen the group and try again.");
    co_return;
  }
  const auto path = mute_path(target.group_id, *member);
  if (le_mode::is_le_inspecting() || target.group_id.empty() || member->empty() || !path) {
    toast::show_toast(kFailed);
    co_return;
  }
  const std::optional<std::uint64_t> duration = mute_duration_ms(duration_index);
  // The body carries exactly one of two fields: index 1 sends duration_ms 604800000, index 4 sends
  // permanent true.
  nlohmann::json body = nlohmann::json::object();
  if (duration) {
    body["duration_ms"] = *duration;
  } else {
    body["permanent"] = true;
  }
  // Everything below runs only after the service accepted, so a failed mute leaves no audit line
  // in the chat.
  if (!co_await api::post_json(*path, std::move(body))) {
    toast::show_toast(kFailed);
    co_return;
  }
  const std::string_view label = mute_duration_label(duration_index);
  const std::string actor = profile::display_name_or_you();
  if (duration) {
    conversation::append_chat_line(
        conversation, target.chat_id,
        fmt::format("{}{} muted {} for {} (auto-expires).", kAuditMarker, actor, target.member, label));
    toast::show_toast(
        fmt::format("{} muted for {} \u2014 they can\u2019t send until it expires.", target.member, label));
  } else {
    conversation::append_chat_line(
        conversation, target.chat_id,
        fmt::format("{}{} muted {} permanently.", kAuditMarker, actor, target.member));
    toast::show_toast(
        fmt::format("{} muted permanently \u2014 they can\u2019t send until you lift it.", target.member));
  }
}

veltra::Task<void> kick_member_task(conversation::Conversation conversation, MemberTarget target) {
  const auto member = group_members::resolve_member_identity(target.group_id, target.reference);
  if (!member) co_return;
  if (!co_await groups_api::remove_group_member(target.group_id, *member)) co_return;
  // Goes to the chat the dialog was opened from, which may no longer be the open one.
  conversation::append_chat_line(conversation, target.chat_id,
                                 fmt::format("{}{} kicked {} from this group.", kAuditMarker,
                                             profile::display_name_or_you(), target.member));
  // Roles and powers are filed under the same key, so both are dropped with it; erasing a key that
  // is absent does nothing.
  const std::string key = group_members::member_scope_key(target.group_id, *member);
  group_members::MEMBER_ROLES.with_mut([&](auto& roles) { roles.erase(key); });
  group_members::MEMBER_POWERS.with_mut([&](auto& powers) { powers.erase(key); });
  group_members::save_member_roles();
  group_members::save_member_powers();
  // Comes last: the push receives only the group id, so the local records must already be without
  // the member.
  group_config_sync::push_group_config(target.group_id);
}

}  // namespace tavik::chat_view::group_info
