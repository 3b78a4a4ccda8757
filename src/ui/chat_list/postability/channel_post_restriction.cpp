#include "src/ui/chat_list/postability/channel_post_restriction.h"

#include <algorithm>
#include <cctype>

#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/group_lists.h"

namespace tavik::postability {

namespace {

bool is_users_group(std::string_view group_id) {
  const auto& rows = groups_api::USER_GROUPS.read();
  return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.id() == group_id; });
}

// 36 bytes, "-" at 8, 13, 18 and 23, hexadecimal digits elsewhere.
bool is_uuid_shaped(std::string_view key) {
  if (key.size() != 36) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool is_cached_channel(std::string_view group_id, std::string_view channel_id) {
  const auto& entries = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  auto it = entries.find(std::string(group_id));
  if (it == entries.end()) return false;
  const auto& records = it->second.entries();
  return std::any_of(records.begin(), records.end(), [&](const auto& record) {
    return models::trim_white_space(record.channel_uuid()) == channel_id;
  });
}

}  // namespace

std::optional<std::string> group_of_channel(std::string_view channel_id) {
  const std::string_view id = models::trim_white_space(channel_id);
  if (id.empty()) return std::nullopt;
  for (const auto& [group, channels] : chat_list::GROUP_CHANNELS_CACHE.read().entries()) {
    for (const auto& record : channels.entries()) {
      if (models::trim_white_space(record.channel_uuid()) == id) return group;
    }
  }
  return std::nullopt;
}

PostRestriction channel_post_restriction(std::string_view group_id, std::string_view channel_key) {
  std::string group(models::trim_white_space(group_id));
  if (group.empty()) {
    auto found = group_of_channel(channel_key);
    if (!found) return {};
    group = std::move(*found);
  }
  if (!is_users_group(group)) return {.kind = 2, .reason = 0};
  const std::string_view key = models::trim_white_space(channel_key);
  if (chat_list::is_welcome_lobby_slug(key)) return {.kind = 1, .reason = 4};
  // A channel id the group's cached list does not hold yet.
  if (is_uuid_shaped(key) && !is_cached_channel(group, key)) return {.kind = 2, .reason = 1};
  return {};
}

}  // namespace tavik::postability
