/*
 * Works out a category's order after a channel move, stores it, and tells the service about the
 * positions that changed. The new order is computed from the shown list, written to the layout
 * signal, saved, and then turned into indexes on the group's cached records. A move that has no
 * effect stops before any store is touched. Positions go into the cache before the requests start,
 * so applying the same order again sends nothing.
 */
#include "src/ui/chat_list/channel_service/channel_reorder.h"

#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/channel_service/channel_operations.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"

namespace tavik::channel_service {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return models::ascii_equal_ignoring_case(models::trim_white_space(a), models::trim_white_space(b));
}

}  // namespace

std::optional<std::vector<std::string>> moved_channel_order(std::string_view group_id,
                                                            const std::vector<std::string>& listed,
                                                            std::string_view channel, std::int32_t delta) {
  if (delta == 0 || chat_list::is_welcome_lobby_slug(channel)) return std::nullopt;
  // The index and the move count in the shown order, which may differ from the stored list.
  std::vector<std::string> shown = chat_list::ordered_group_channels(group_id, listed);
  auto found = std::ranges::find_if(shown, [&](const std::string& n) { return same_name(n, channel); });
  if (found == shown.end()) return std::nullopt;
  const std::int64_t i = found - shown.begin();
  // Computed in 64 bits so that a large delta cannot overflow; the negative case is ruled out
  // before t is used as an index.
  const std::int64_t t = i + delta;
  if (t < 0 || t >= static_cast<std::int64_t>(shown.size())) return std::nullopt;
  if (chat_list::is_welcome_lobby_slug(shown[t])) return std::nullopt;
  // The two names trade places: for [general, random, old], moving random by -1 gives i=1, t=0 and
  // [random, general, old].
  std::swap(shown[i], shown[t]);
  return shown;
}

void move_channel_in_layout(veltra::Signal<chat_list::TextListMap> layout, std::string_view group_id,
                            std::string_view category, std::string_view channel, std::int32_t delta) {
  std::vector<std::string> listed;
  // A category the layout lacks counts as an empty list and is created further down if the move
  // takes effect.
  if (auto it = layout.peek().find(category); it != layout.peek().end()) listed = it->second;
  std::optional<std::vector<std::string>> shown = moved_channel_order(group_id, listed, channel, delta);
  if (!shown) return;
  layout.with_mut([&](chat_list::TextListMap& map) { map[std::string(category)] = *shown; });
  chat_list::save_added_channels(group_id, layout.peek());
  apply_channel_positions(group_id, *shown);
}

void apply_channel_positions(std::string_view group_id, const std::vector<std::string>& order) {
  std::vector<std::pair<std::string, std::int32_t>> changed;
  // Checked before the change because operator[] below would insert an empty entry for an unknown
  // group.
  if (!chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains(std::string(group_id))) return;
  chat_list::GROUP_CHANNELS_CACHE.with_mut([&](chat_list::GroupChannelsCacheMap& cache) {
    auto* records = (*cache.mutable_entries())[std::string(group_id)].mutable_entries();
    // Counts the names that have a record, not the places in `order`. With [local, random,
    // general] and no record for local, random gets 0 and general 1.
    std::int32_t j = 0;
    for (const std::string& name : order) {
      auto record = std::ranges::find_if(
          *records, [&](const wire::ChannelRecord& r) { return same_name(r.name(), name); });
      if (record == records->end()) continue;
      if (record->display_order() != j) {
        record->set_display_order(j);
        // Copies the id, so the list stays valid after the cache change has ended and the requests
        // are started.
        changed.emplace_back(std::string(models::trim_white_space(record->channel_uuid())), j);
      }
      ++j;
    }
  });
  // Started one after another without waiting, so the service may receive them in any order.
  for (auto& [id, position] : changed)
    identity::spawn_for_session(move_channel_task(std::move(id), position));
}

}  // namespace tavik::channel_service
