#include "src/ui/chat_view/group_info/member_helpers.h"

#include "src/models/account_number.h"
#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/app/member_names/display_name_in_chat.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"

namespace tavik::chat_view::group_info {

namespace {

// The cached profile's user name, trimmed; empty when none.
std::string cached_user_name(std::string_view account_id) {
  const auto profile = api::cached_profile(account_id);
  if (!profile || !profile->has_username()) return std::string();
  return std::string(models::trim_white_space(profile->username()));
}

bool friend_is_named(const friends_api::FriendEntry& entry, const std::string& lower_key) {
  if (entry.username && models::ascii_lower(*entry.username) == lower_key) return true;
  if (!entry.tavikaccountid) return false;
  const std::string cached = cached_user_name(*entry.tavikaccountid);
  return !cached.empty() && models::ascii_lower(cached) == lower_key;
}

}  // namespace

std::vector<std::string> resolve_member_keys(const std::vector<std::string>& keys,
                                             const std::vector<friends_api::FriendEntry>& friends) {
  std::vector<std::string> ids;
  for (const std::string& key : keys) {
    if (models::account_number_from_key(key)) {
      ids.push_back(key);
      continue;
    }
    const std::string lower = models::ascii_lower(key);
    for (const friends_api::FriendEntry& entry : friends) {
      if (!entry.tavikaccountid || models::trim_white_space(*entry.tavikaccountid).empty()) continue;
      if (!friend_is_named(entry, lower)) continue;
      ids.push_back(*entry.tavikaccountid);
      break;
    }
  }
  return ids;
}

std::vector<MentionMember> group_member_entries(const std::vector<group_members::GroupMember>& members,
                                                std::string_view group_id,
                                                const std::optional<std::string>& own_account_id,
                                                std::set<std::string, std::less<>>& used) {
  std::vector<MentionMember> entries;
  for (const group_members::GroupMember& member : members) {
    if (own_account_id && !member.tavikaccountid.empty() && *own_account_id == member.tavikaccountid)
      continue;
    std::string handle(models::trim_white_space(member.username));
    if (handle.empty()) handle = cached_user_name(member.tavikaccountid);
    std::string label(models::trim_white_space(member.nickname));
    if (label.empty()) label = member_names::display_name_or(group_id, member.tavikaccountid);
    if (label.empty()) label = handle;
    if (label.empty()) continue;
    if (!used.insert(models::ascii_lower(handle.empty() ? label : handle)).second) continue;
    entries.push_back({.label = std::move(label), .handle = std::move(handle)});
  }
  return entries;
}

std::vector<std::string> channel_suggestions(
    const google::protobuf::RepeatedPtrField<wire::ChannelRecord>& channels, std::string_view query,
    std::set<std::string, std::less<>>& produced, std::size_t max) {
  std::vector<std::string> names;
  for (const wire::ChannelRecord& channel : channels) {
    if (names.size() >= max) break;
    std::string name = chat_list::channel_display_name(channel.name());
    if (models::trim_white_space(name).empty()) continue;
    if (!query.empty() && models::ascii_lower(name).find(query) == std::string::npos) continue;
    if (!produced.insert(name).second) continue;
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace tavik::chat_view::group_info
