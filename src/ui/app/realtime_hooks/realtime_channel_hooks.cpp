#include "src/ui/app/realtime_hooks/realtime_channel_hooks.h"

#include <utility>

#include "veltra/main_thread.h"

namespace tavik::realtime {

namespace {
RealtimeChannelHooks& installed() {
  static RealtimeChannelHooks hooks;
  return hooks;
}
}  // namespace

void install_realtime_channel_hooks(RealtimeChannelHooks hooks) {
  veltra::assert_main_thread("install_realtime_channel_hooks");
  installed() = std::move(hooks);
}

const RealtimeChannelHooks& realtime_channel_hooks() { return installed(); }

void close_realtime_channel() {
  veltra::assert_main_thread("close_realtime_channel");
  // A copy: the hook may install others while it runs.
  if (auto close = installed().close) close();
}

namespace testing {
void reset_realtime_channel_hooks() { installed() = {}; }
}  // namespace testing

}  // namespace tavik::realtime
