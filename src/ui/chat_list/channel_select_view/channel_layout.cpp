/*
 * Builds the keys that name categories and channels, and brings a group's "Channels" list in line
 * with the cached service list. The cached records are sorted, filtered and reduced to names, then
 * the lobby is put back at its old place. Functions returning an optional give none when the
 * caller has nothing to store.
 */
#include "src/ui/chat_list/channel_select_view/channel_layout.h"

#include <algorithm>
#include <set>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"

namespace tavik::channel_select_view {

std::string category_key(std::string_view group_id, std::string_view category) {
  std::string key(group_id);
  key += "::";
  key += category;
  return key;
}

// For "g1", "Channels" and "general" this gives "g1::Channels::added::general". Deleting a channel
// looks for the "::added::" marker and parses this form, so a change here must be matched there.
std::string channel_key(std::string_view group_id, std::string_view category, std::string_view channel) {
  std::string key = category_key(group_id, category);
  key += "::added::";
  key += channel;
  return key;
}

std::optional<ChannelLayout> with_default_layout(const ChannelLayout& layout) {
  // Only a missing entry gets the defaults; an existing but empty "Channels" list is left as it
  // is.
  if (layout.contains(kChannelsCategory)) return std::nullopt;
  ChannelLayout next = layout;
  next[std::string(kChannelsCategory)] = {std::string(kLobby), "general"};
  return next;
}

std::vector<std::string> live_cached_channel_names(std::string_view group_id) {
  std::vector<std::string> names;
  const auto& cache = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  auto entry = cache.find(std::string(group_id));
  if (entry == cache.end()) return names;
  // Sorts pointers to avoid copying records; they stay valid only while the cache is unchanged.
  std::vector<const wire::ChannelRecord*> records;
  for (const wire::ChannelRecord& r : entry->second.entries()) records.push_back(&r);
  // Display order decides, then creation time, then name; records equal in all three keep their
  // cache order.
  std::stable_sort(records.begin(), records.end(), [](const auto* a, const auto* b) {
    if (a->display_order() != b->display_order()) return a->display_order() < b->display_order();
    if (a->created_at() != b->created_at()) return a->created_at() < b->created_at();
    return a->name() < b->name();
  });
  const auto& archived_all = chat_list::ARCHIVED_CHANNELS.read();
  const std::vector<std::string> none;
  auto archived_it = archived_all.find(group_id);
  const std::vector<std::string>& archived = archived_it == archived_all.end() ? none : archived_it->second;
  auto taken = [](const std::vector<std::string>& list, std::string_view name) {
    return std::ranges::any_of(
        list, [&](const std::string& n) { return models::ascii_equal_ignoring_case(n, name); });
  };
  for (const wire::ChannelRecord* r : records) {
    if (r->has_archived_at()) continue;
    const std::string name(models::trim_white_space(r->name()));
    if (name.empty() || models::ascii_equal_ignoring_case(name, kLobby)) continue;
    // The first in sorted order wins: of "General" and a later "general", only "General" stays.
    if (taken(archived, name) || taken(names, name)) continue;
    names.push_back(name);
  }
  return names;
}

std::optional<std::vector<std::string>> reconciled_channels(std::string_view group_id,
                                                            const ChannelLayout& layout) {
  std::vector<std::string> listed = live_cached_channel_names(group_id);
  // An empty result is treated as nothing known, so the current list is not wiped.
  if (listed.empty()) return std::nullopt;
  std::erase_if(listed, [](const std::string& n) { return chat_list::is_welcome_lobby_slug(n); });
  const std::vector<std::string> none;
  auto current_it = layout.find(kChannelsCategory);
  const std::vector<std::string>& current = current_it == layout.end() ? none : current_it->second;
  auto lobby =
      std::ranges::find_if(current, [](const std::string& n) { return chat_list::is_welcome_lobby_slug(n); });
  const std::size_t at = lobby == current.end() ? 0 : static_cast<std::size_t>(lobby - current.begin());
  // With the lobby second in the current list and three names listed, it goes in second again. If
  // it was third and one name is listed, the position is capped and it goes last.
  listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(std::min(at, listed.size())),
                std::string(kLobby));
  // Order counts in this comparison, so a pure reordering is also returned as a change.
  if (listed == current) return std::nullopt;
  return listed;
}

void drop_listed_renames(std::string_view group_id, const std::vector<std::string>& listed) {
  std::set<std::string> names;
  for (const std::string& n : listed) names.insert(models::ascii_lower(models::trim_white_space(n)));
  chat_list::TextMap renames = chat_list::CHANNEL_RENAMES.peek();
  const std::size_t before = renames.size();
  std::erase_if(renames, [&](const auto& entry) {
    // Keys that do not parse and those of other groups stay. The name compared is the one inside
    // the key, not the new name the rename gives.
    auto key = chat_list::parse_local_channel_key(entry.first);
    return key && key->group_id == group_id &&
           names.contains(models::ascii_lower(models::trim_white_space(key->channel)));
  });
  // Setting the store only when an entry went avoids a needless write.
  if (renames.size() != before) chat_list::CHANNEL_RENAMES.set(std::move(renames));
}

}  // namespace tavik::channel_select_view
