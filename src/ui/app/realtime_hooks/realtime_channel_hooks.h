#pragma once
// What the lower layers ask of the realtime channel. The channel lives above
// them; the wiring root fills these hooks once it exists. Main thread only.

#include <functional>

namespace tavik::realtime {

struct RealtimeChannelHooks {
  // Closes the page's session and marks the channel closed. Empty: no
  // channel was ever opened, so there is nothing to close.
  std::function<void()> close;
};

// Replaces the hooks. Process-wide: sign-out does not reset them.
void install_realtime_channel_hooks(RealtimeChannelHooks hooks);
const RealtimeChannelHooks& realtime_channel_hooks();

// Runs the `close` hook when one is installed.
void close_realtime_channel();

namespace testing {
void reset_realtime_channel_hooks();
}  // namespace testing

}  // namespace tavik::realtime
