/*
 * Finds the text shown for an account by trying sources in turn: the group's member row in
 * GROUP_MEMBERS, then the account-wide name, then an empty text. Row matching goes through
 * member_row, which expects ids already trimmed, so the functions that call it trim first. Nothing
 * here waits for the network: a profile missing from the cache is requested in the background and
 * the best name known now is returned, so a later call with the same arguments can give a better
 * one.
 */
#include "src/ui/state/member_names/display_name_in_chat.h"

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/member_names/account_display_name.h"

namespace tavik::member_names {

namespace {

// The first member row of the account in the group; null when none.
const group_members::GroupMember* member_row(std::string_view group_id, std::string_view account_id) {
  // The returned pointer leads into the group's member list and is good only until that list
  // changes. Callers copy the texts out at once.
  const auto& members = group_members::GROUP_MEMBERS.read();
  const auto it = members.find(group_id);
  if (it == members.end()) return nullptr;
  for (const group_members::GroupMember& row : it->second) {
    if (row.tavikaccountid == account_id) return &row;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> member_nickname_in_group(std::string_view group_id, std::string_view account_id) {
  const std::string_view group = models::trim_white_space(group_id);
  const std::string_view id = models::trim_white_space(account_id);
  if (group.empty() || id.empty()) return std::nullopt;
  const group_members::GroupMember* row = member_row(group, id);
  if (!row) return std::nullopt;
  std::string nickname = models::trimmed(row->nickname);
  // A blank nickname must become nullopt rather than an empty string, because callers use value_or
  // to move on to the row's display name.
  if (nickname.empty()) return std::nullopt;
  return nickname;
}

ChatName member_display_name(std::string_view account_id) {
  const std::string id = models::trimmed(account_id);
  if (id.empty()) return {std::string(account_id), {}};
  std::string name = account_display_name(id);
  const std::string_view bare = models::trim_white_space(name);
  // This test comes before the profile lookup, so a placeholder or bare id never gets a handle,
  // even when the cached profile has a user name.
  if (bare.empty() || bare == "Member" || api::parse_account_id(name)) return {std::move(name), {}};
  const auto profile = api::cached_profile(id);
  // Reached, for example, when the friend graph names an account whose profile is not cached: the
  // name is shown without a handle for now.
  if (!profile) {
    api::request_profile_by_id(id);
    return {std::move(name), {}};
  }
  return {std::move(name), models::trimmed(profile->username())};
}

std::string member_label(std::string_view account_id) {
  ChatName named = member_display_name(account_id);
  if (named.handle.empty()) return std::move(named.name);
  return named.name + " @" + named.handle;
}

ChatName display_name_in_chat(std::string_view group_id, std::string_view account_id) {
  const std::string_view id = models::trim_white_space(account_id);
  if (id.empty()) return {};
  if (const std::string_view group = models::trim_white_space(group_id); !group.empty()) {
    if (const group_members::GroupMember* row = member_row(group, id)) {
      // The nickname lookup scans the rows again by the same ids and so lands on this same row.
      std::string name = member_nickname_in_group(group, id).value_or(models::trimmed(row->display_name));
      // A row whose nickname and display name are both blank is passed over entirely, its user
      // name included; name and handle then both come from member_display_name.
      if (!name.empty()) return {std::move(name), models::trimmed(row->username)};
    }
  }
  ChatName fallback = member_display_name(id);
  // A bare account id is no name: callers put their own fallback in its place.
  if (models::trim_white_space(fallback.name).empty() ||
      api::parse_account_id(models::trim_white_space(fallback.name))) {
    fallback.name.clear();
  }
  return fallback;
}

std::string display_name_or(std::string_view group_id, std::string_view account_id) {
  return display_name_in_chat(group_id, account_id).name;
}

std::string display_name_for_handle(std::string_view group_id, std::string_view handle) {
  std::string_view bare = models::trim_white_space(handle);
  while (bare.starts_with('@')) bare.remove_prefix(1);
  // A text of nothing but "@" and white space has no user name to look up: " @ " comes back as
  // "@".
  if (bare.empty()) return models::trimmed(handle);
  const std::string key = models::ascii_lower(bare);
  const auto& members = group_members::GROUP_MEMBERS.read();
  if (const auto it = members.find(models::trim_white_space(group_id)); it != members.end()) {
    for (const group_members::GroupMember& row : it->second) {
      if (models::ascii_lower(models::trim_white_space(row.username)) != key) continue;
      std::string name =
          member_nickname_in_group(group_id, row.tavikaccountid).value_or(models::trimmed(row.display_name));
      if (!name.empty()) return name;
      // Only the first row with this user name counts. If its names are blank, the cache decides,
      // not a later row.
      break;
    }
  }
  if (!api::cached_profile_lookup(bare)) api::request_profile_by_name(bare);
  return api::display_name_for_name(bare);
}

std::optional<std::string> chat_member_label(std::string_view group_id, std::string_view account_id) {
  const std::string_view account = models::trim_white_space(account_id);
  if (account.empty()) return std::nullopt;
  std::string handle = display_name_in_chat(group_id, account).handle;
  // An empty handle does not mean the user name is unknown. An account named "Member" by the
  // friend graph has its handle withheld, yet its cached user name "five" is still found below.
  if (!handle.empty()) return handle;
  if (const auto profile = api::cached_profile(account)) {
    const std::string_view name = models::trim_white_space(profile->username());
    if (!name.empty()) return std::string(name);
  }
  return std::nullopt;
}

}  // namespace tavik::member_names
