/*
 * Runs the group actions as coroutines: each awaits its request, shows a toast where the user
 * should know the outcome, and touches local state only after the request succeeded. Creating and
 * joining both end in adopt_created_group, while leaving and disbanding both end in
 * gone_from_group. The retry of pending creates reuses the create path and then restores what
 * hangs on the group: first its known members, then its default channel.
 */
#include "src/ui/state/group_lifecycle/group_tasks.h"

#include <glib.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/channel_service/channel_creation.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/groups_api/group_membership.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/group_lifecycle/group_forget.h"
#include "src/ui/state/group_lifecycle/group_merge.h"
#include "src/ui/state/group_lifecycle/group_subscriptions.h"
#include "src/ui/state/group_lifecycle/group_sync.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"

namespace tavik::group_lifecycle {

namespace {

std::shared_ptr<spdlog::logger> log() { return veltra::log::logger("group_lifecycle"); }

// The outcome of the channel creation is not looked at, so callers go on in either case.
veltra::Task<void> create_default_channel(std::string group_id) {
  co_await channel_service::create_group_channel({.group_id = std::move(group_id),
                                                  .category = std::string(kDefaultChannelCategory),
                                                  .name = std::string(kDefaultChannelName),
                                                  .pending_key = std::nullopt,
                                                  .quiet = true});
}

// Lower-cased user name -> account id of the accepted friends; empty when
// the graph could not be read.
veltra::Task<std::map<std::string, std::string>> friend_accounts_by_name() {
  std::map<std::string, std::string> accounts;
  auto graph = co_await friends_api::fetch_friends();
  if (!graph) co_return accounts;
  for (const friends_api::FriendEntry& entry : graph->accepted_rich) {
    // Entries lacking a user name or an account id cannot serve the lookup and are skipped. When
    // two names differ only in case, emplace keeps the first one.
    if (!entry.username || entry.username->empty() || !entry.tavikaccountid) continue;
    const std::string_view id = models::trim_white_space(*entry.tavikaccountid);
    if (!id.empty()) accounts.emplace(models::ascii_lower(*entry.username), std::string(id));
  }
  co_return accounts;
}

// The accounts this device knows as members of the group, without the
// user: the part of each MEMBER_ROLES key after "<group>::", or the friend
// its user name names.
std::set<std::string> known_members(const std::string& group_id,
                                    const std::map<std::string, std::string>& friends,
                                    const std::string& own) {
  std::set<std::string> accounts;
  const std::string scope = group_id + "::";
  const auto& roles = group_members::MEMBER_ROLES.peek();
  // The keys are in order, so those of one group stand together from lower_bound on, and the walk
  // stops at the first other prefix. The "::" in the scope keeps group "g1" from taking in
  // "g10::bob".
  for (auto it = roles.lower_bound(scope); it != roles.end() && it->first.starts_with(scope); ++it) {
    const std::string_view member =
        models::trim_white_space(std::string_view(it->first).substr(scope.size()));
    std::string account;
    // A member part that is already an account key is used as it stands; otherwise it is looked up
    // as a friend's user name in lower case, the form the map is keyed by. A name that matches no
    // friend leaves the account empty and is dropped.
    if (group_members::is_account_key(member)) {
      account = std::string(member);
    } else if (auto known = friends.find(models::ascii_lower(member)); known != friends.end()) {
      account = known->second;
    }
    if (!account.empty() && account != own) accounts.insert(std::move(account));
  }
  return accounts;
}

// The user is out of the group: its events stop, it is forgotten, the user
// is told, and the caller goes on.
void gone_from_group(const std::string& group_id, std::string_view text, const std::function<void()>& done) {
  // Both callers get here only after the server accepted the request, so a failed leave or disband
  // keeps the group and its events.
  send_unsubscribe_groups({group_id});
  forget_group_locally(group_id);
  toast::show_toast(text);
  // An empty std::function would throw when called, so a caller may pass none.
  if (done) done();
}

}  // namespace

veltra::Task<std::expected<groups_api::GroupRecord, api::ApiError>> create_and_adopt_group(
    groups_api::NewGroupFields fields) {
  auto created = co_await groups_api::create_group(std::move(fields));
  if (created) adopt_created_group(*created);
  co_return created;
}

veltra::Task<std::expected<groups_api::GroupRecord, groups_api::JoinGroupLinkError>> join_group_by_link(
    std::string code) {
  auto joined = co_await groups_api::join_group_link(std::move(code));
  if (joined) adopt_created_group(*joined);
  co_return joined;
}

veltra::Task<void> create_group_with_default_channel(groups_api::NewGroupFields fields) {
  // Set before the fields are moved into the request; terms and searchable are overridden whatever
  // the caller filled in.
  fields.name = std::string(models::trim_white_space(fields.name));
  fields.terms.reset();
  fields.searchable = false;
  auto created = co_await create_and_adopt_group(std::move(fields));
  if (!created) {
    log()->warn(
        "create-group: POST failed — skipping the default-channel creation (it would 403 without the "
        "membership row); the mount sweep retries BOTH on the next launch");
    toast::show_toast(kCreateFailedText);
    co_return;
  }
  toast::show_toast(kCreatedText);
  co_await create_default_channel(created->group_id);
}

std::optional<std::string> rfc3339_of_unix_seconds(std::int64_t seconds) {
  // GLib returns null for seconds outside the years 1 to 9999. The time object is released by hand
  // once it is formatted, on the path where the text is null too. For example, 86400 gives
  // "1970-01-02T00:00:00Z".
  GDateTime* time = g_date_time_new_from_unix_utc(seconds);
  if (time == nullptr) return std::nullopt;
  const veltra::GCharPtr text(g_date_time_format(time, "%Y-%m-%dT%H:%M:%SZ"));
  g_date_time_unref(time);
  if (!text) return std::nullopt;
  return std::string(text.get());
}

veltra::Task<void> retry_pending_group_creates() {
  // Marks and rows are copied up front, because the awaits below let other main-thread work change
  // USER_GROUPS while this loop is still running.
  const PendingGroupIds pending = pending_group_create_ids();
  std::vector<wire::UserGroupRecord> rows;
  for (const wire::UserGroupRecord& row : groups_api::USER_GROUPS.peek())
    if (pending.contains(row.id())) rows.push_back(row);
  // With nothing to retry, the friend graph is not fetched at all.
  if (rows.empty()) co_return;

  const std::map<std::string, std::string> friends = co_await friend_accounts_by_name();
  for (const wire::UserGroupRecord& row : rows) {
    groups_api::NewGroupFields fields;
    fields.group_id = row.id();
    fields.name = row.name();
    // An empty bio or photo stays unset in the request instead of being sent as an empty text.
    if (!row.bio().empty()) fields.bio = row.bio();
    if (!row.photo_url().empty()) fields.photo_url = row.photo_url();
    fields.searchable = row.searchable();
    fields.created_at = rfc3339_of_unix_seconds(row.created_at());
    auto created = co_await create_and_adopt_group(std::move(fields));
    if (!created) {
      log()->warn("create-group: retry of {} failed; its pending mark stays for the next launch", row.id());
      continue;
    }
    // Read after the create, so it reflects who is signed in at that moment. With no account the
    // text is empty and known_members leaves nobody out.
    const std::string own = identity::signed_in_account_id().value_or(std::string());
    // The result of each add is ignored, so one refused member does not keep the others or the
    // default channel from being tried.
    for (const std::string& account : known_members(row.id(), friends, own))
      co_await groups_api::add_group_member(row.id(), account);
    co_await create_default_channel(row.id());
  }
}

veltra::Task<void> leave_group(std::string group_id, std::function<void()> done) {
  // Leaving is the removal of the user's own account from the group, so without a signed-in
  // account there is nothing to send.
  const std::optional<std::string> own = identity::signed_in_account_id();
  if (!own) {
    toast::show_toast(kLeaveUnresolvedText);
    co_return;
  }
  auto left = co_await groups_api::remove_group_member(group_id, *own);
  if (!left) {
    toast::show_toast(kLeaveFailedText);
    co_return;
  }
  gone_from_group(group_id, kLeftText, done);
}

veltra::Task<void> disband_group(std::string group_id, std::function<void()> done) {
  auto disbanded = co_await groups_api::disband_group_request(group_id);
  if (!disbanded) {
    toast::show_toast(kDisbandFailedText);
    co_return;
  }
  // As with leaving, done runs only on this path; after a failure the caller is not called back.
  gone_from_group(group_id, kDisbandedText, done);
}

veltra::Task<void> add_group_member_task(std::string group_id, std::string account_id,
                                         std::string display_name) {
  using Kind = groups_api::AddMemberResult::Kind;
  const groups_api::AddMemberResult result = co_await groups_api::add_group_member(group_id, account_id);
  switch (result.kind) {
    case Kind::Failed:
      toast::show_toast(fmt::format("Couldn\u2019t add {}. Try again.", display_name));
      co_return;
    case Kind::Cooldown:
      // A message from the server takes precedence over the built-in 24-hour text: for "Ann" and
      // "Wait a day." the toast reads "Can't add Ann yet: Wait a day."
      toast::show_toast(
          result.message.empty()
              ? fmt::format(
                    "Can\u2019t add {} yet \u2014 they recently left or were removed from this group. "
                    "Try again in 24 hours.",
                    display_name)
              : fmt::format("Can\u2019t add {} yet: {}", display_name, result.message));
      co_return;
    case Kind::Added:
      break;
  }
  // Awaited before the stored roles are read, so the lookup sees the state after the refresh. Its
  // result is not checked: the member is already added, and the steps below run regardless.
  co_await groups_api::list_group_members(group_id);
  const std::string member(models::trim_white_space(account_id));
  std::vector<std::string> roles;
  const auto& stored = group_members::MEMBER_ROLES.peek();
  // The stored roles are copied out first and written back, so adding someone with known roles
  // does not reset them. A member without an entry is recorded with an empty list.
  if (auto held = stored.find(group_members::member_scope_key(group_id, member)); held != stored.end())
    roles = held->second;
  group_members::set_member_roles_local(group_id, member, std::move(roles));
  group_config_sync::push_group_config(group_id);
}

// Drops the error of the refresh, so callers of this form learn nothing of a failure.
veltra::Task<void> refresh_my_groups_task() { co_await refresh_my_groups(); }

veltra::Task<void> refresh_group_members_task(std::string group_id) {
  co_await groups_api::list_group_members(std::move(group_id));
}

}  // namespace tavik::group_lifecycle
