/*
 * Turns the group ids handed in by callers into subscribe and unsubscribe frames, trimming them
 * first and sending nothing when no usable id is left.
 */
#include "src/ui/state/group_lifecycle/group_subscriptions.h"

#include <algorithm>

#include "src/models/white_space.h"
#include "wire/frame_senders.h"
#include "wire/outbound_frames.h"

namespace tavik::group_lifecycle {

void send_subscribe_group(std::string_view group_id) {
  const std::string_view id = models::trim_white_space(group_id);
  if (id.empty()) return;
  wire::send_subscribe_groups({std::string(id)}, true);
}

void send_unsubscribe_groups(std::vector<std::string> group_ids) {
  std::vector<std::string> ids;
  for (const std::string& id : group_ids) {
    const std::string_view trimmed = models::trim_white_space(id);
    if (!trimmed.empty()) ids.emplace_back(trimmed);
  }
  // Sorting brings equal ids side by side, which unique needs to find each repeat: b, a, b becomes
  // a, b.
  std::ranges::sort(ids);
  const auto repeats = std::ranges::unique(ids);
  ids.erase(repeats.begin(), repeats.end());
  if (ids.empty()) return;
  wire::open_realtime_channel();
  wire::send_unsubscribe_groups(ids);
}

}  // namespace tavik::group_lifecycle
