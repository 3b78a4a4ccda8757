/*
 * Works out the channel names a group shows and finds channel ids by name, using cached records,
 * archived names and the marks of channels made on this device. The list is built in stages: sort
 * the records, filter them, append marked names from `extra`, and insert the lobby last. The key
 * parser stands apart and reads no shared state.
 */
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"

#include <algorithm>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"

namespace tavik::chat_list {

namespace {

bool holds_ignoring_case(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return models::ascii_equal_ignoring_case(n, name); });
}

// The pointer leads into the cache signal's own value, so use it at once and do not keep it across
// a cache change. Null means the group has no cache entry, which differs from an empty list.
const ChannelRecordsList* cached_channels(std::string_view group_id) {
  const auto& entries = GROUP_CHANNELS_CACHE.read().entries();
  auto it = entries.find(std::string(group_id));
  return it == entries.end() ? nullptr : &it->second;
}

}  // namespace

bool is_welcome_lobby_slug(std::string_view name) { return name == "welcome-lobby" || name == "agree"; }

std::string channel_display_name(std::string_view name) {
  return name == "welcome-lobby" ? std::string("Welcome Lobby") : std::string(name);
}

std::vector<std::string> ordered_group_channels(std::string_view group_id,
                                                const std::vector<std::string>& extra) {
  std::vector<std::string> archived;
  const TextListMap& all_archived = ARCHIVED_CHANNELS.read();
  if (auto it = all_archived.find(group_id); it != all_archived.end()) archived = it->second;

  std::vector<const wire::ChannelRecord*> records;
  if (const ChannelRecordsList* list = cached_channels(group_id)) {
    for (const wire::ChannelRecord& r : list->entries()) records.push_back(&r);
  }
  // Creation times compare as text. Records equal in all three fields keep their cache order.
  std::stable_sort(records.begin(), records.end(),
                   [](const wire::ChannelRecord* a, const wire::ChannelRecord* b) {
                     if (a->display_order() != b->display_order())
                       return a->display_order() < b->display_order();
                     if (a->created_at() != b->created_at()) return a->created_at() < b->created_at();
                     return a->name() < b->name();
                   });

  std::vector<std::string> names;
  for (const wire::ChannelRecord* r : records) {
    if (r->has_archived_at()) continue;
    const std::string name(models::trim_white_space(r->name()));
    if (name.empty() || models::ascii_equal_ignoring_case(name, "welcome-lobby")) continue;
    // The first spelling in sort order wins: "alpha" at order 1 keeps out "Alpha" at order 2.
    if (holds_ignoring_case(archived, name) || holds_ignoring_case(names, name)) continue;
    names.push_back(name);
  }
  // The loop has already dropped "welcome-lobby" in any case; this also takes out "agree", so the
  // lobby inserted below is the only one.
  std::erase_if(names, [](const std::string& n) { return is_welcome_lobby_slug(n); });

  std::size_t lobby_at = 0;
  bool lobby_seen = false;
  const ChannelKeys& local_keys = LOCAL_CHANNEL_KEYS.read();
  for (std::size_t i = 0; i < extra.size(); ++i) {
    const std::string& name = extra[i];
    if (is_welcome_lobby_slug(name)) {
      // This is an index into `extra`, not `names`: {"stranger", "new", "agree", "ZETA"} gives 2,
      // so the lobby becomes the third name shown.
      if (!lobby_seen) lobby_at = i;
      lobby_seen = true;
      continue;
    }
    // The mark must match in exact case, unlike the name tests on the next line.
    if (!local_keys.contains(std::string(group_id) + "::" + name)) continue;
    if (holds_ignoring_case(names, name) || holds_ignoring_case(archived, name)) continue;
    names.push_back(name);
  }
  // The clamp is needed because `extra` can be longer than `names`, and inserting past the end is
  // undefined.
  names.insert(names.begin() + static_cast<std::ptrdiff_t>(std::min(lobby_at, names.size())),
               "welcome-lobby");
  return names;
}

std::optional<std::string> find_cached_channel_id(std::string_view group_id, std::string_view name) {
  const std::string_view wanted = models::trim_white_space(name);
  const ChannelRecordsList* list = cached_channels(group_id);
  if (!list) return std::nullopt;
  for (const wire::ChannelRecord& r : list->entries()) {
    const std::string_view id = models::trim_white_space(r.channel_uuid());
    // A record with a blank id is passed over even if its name fits, so a later record of the same
    // name can answer.
    if (id.empty()) continue;
    if (models::ascii_equal_ignoring_case(models::trim_white_space(r.name()), wanted)) return std::string(id);
  }
  return std::nullopt;
}

std::optional<LocalChannelKey> parse_local_channel_key(std::string_view key) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = key.find("::", start);
    // Empty parts are kept: "g::::c" splits into "g", "" and "c" and counts as three parts.
    parts.emplace_back(key.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 2;
  }
  if (parts.size() == 3) return LocalChannelKey{parts[0], parts[1], parts[2], false};
  if (parts.size() == 4 && parts[2] == "added") return LocalChannelKey{parts[0], parts[1], parts[3], true};
  return std::nullopt;
}

}  // namespace tavik::chat_list
