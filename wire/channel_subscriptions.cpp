/*
 * Keeps the channel ids asked for in one global list, in the order they were first added.
 */
#include "wire/channel_subscriptions.h"

#include <algorithm>

#include "veltra/vdom/global_state.h"

namespace tavik::wire {

namespace {
veltra::GlobalState<std::vector<std::string>> SUBSCRIBED_CHANNELS;
}  // namespace

// Returns a copy, so a caller can walk it while subscriptions change.
std::vector<std::string> subscribed_channel_ids() { return *SUBSCRIBED_CHANNELS; }

bool is_channel_subscribed(std::string_view channel_id) {
  return std::ranges::find(*SUBSCRIBED_CHANNELS, channel_id) != SUBSCRIBED_CHANNELS->end();
}

void forget_channel_subscription(std::string_view channel_id) {
  // An id that is not in the list changes nothing.
  std::erase(*SUBSCRIBED_CHANNELS, channel_id);
}

namespace detail {
void remember_channel_subscription(std::string_view channel_id) {
  // Asking again keeps the channel's first place in the order.
  if (channel_id.empty() || is_channel_subscribed(channel_id)) return;
  SUBSCRIBED_CHANNELS->emplace_back(channel_id);
}

void forget_all_channel_subscriptions() { SUBSCRIBED_CHANNELS->clear(); }
}  // namespace detail

}  // namespace tavik::wire
