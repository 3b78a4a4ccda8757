#include "wire/outbound_frames.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>

#include "veltra/hook_registry.h"
#include "veltra/logging.h"
#include "wire/channel_subscriptions.h"

namespace tavik::wire {

namespace {

struct Outbound {
  std::mutex mutex;
  std::deque<std::string> frames;  // guarded by mutex
  RealtimeChannelHooks hooks;      // guarded by mutex
};

Outbound& outbound() {
  static Outbound o;
  return o;
}

std::function<void()> hook(std::function<void()> RealtimeChannelHooks::*which) {
  Outbound& o = outbound();
  std::lock_guard lock(o.mutex);
  return o.hooks.*which;
}

}  // namespace

void send_wire_frame(std::string_view frame) {
  if (frame.size() > std::numeric_limits<std::uint32_t>::max()) {
    // Its length does not fit the prefix; a cut length would corrupt the stream.
    veltra::log::logger("wire")->error("wt: outbound frame of {} bytes is too large to send — dropping",
                                       frame.size());
    return;
  }
  const auto size = static_cast<std::uint32_t>(frame.size());
  std::string buffer(4 + frame.size(), '\0');
  for (int i = 0; i < 4; ++i) buffer[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  frame.copy(buffer.data() + 4, frame.size());
  {
    Outbound& o = outbound();
    std::lock_guard lock(o.mutex);
    o.frames.push_back(std::move(buffer));
    while (o.frames.size() > kOutboundQueueCap) o.frames.pop_front();
  }
  if (auto wake = hook(&RealtimeChannelHooks::wake_flusher)) wake();
}

void open_realtime_channel() {
  if (auto open = hook(&RealtimeChannelHooks::open)) open();
}

void close_realtime_channel() {
  // The channel writes what its session still has to say first (a call's
  // hang-up at sign-out); nothing of it is left for the next session.
  if (auto close = hook(&RealtimeChannelHooks::close)) close();
  {
    Outbound& o = outbound();
    std::lock_guard lock(o.mutex);
    o.frames.clear();
  }
  detail::forget_all_channel_subscriptions();
}

RealtimeChannelHooks installed_realtime_channel_hooks() {
  Outbound& o = outbound();
  std::lock_guard lock(o.mutex);
  return o.hooks;
}

void install_realtime_channel_hooks(RealtimeChannelHooks hooks) {
  Outbound& o = outbound();
  std::lock_guard lock(o.mutex);
  o.hooks = std::move(hooks);
}

// Read on the main thread, which is the only one that installs them.
VELTRA_REGISTER_HOOKS(RealtimeChannelHooks, &outbound().hooks, open, close, wake_flusher);

std::vector<std::string> take_outbound_frames() {
  Outbound& o = outbound();
  std::lock_guard lock(o.mutex);
  std::vector<std::string> out(std::make_move_iterator(o.frames.begin()),
                               std::make_move_iterator(o.frames.end()));
  o.frames.clear();
  return out;
}

void return_outbound_frames(std::vector<std::string> frames) {
  Outbound& o = outbound();
  std::lock_guard lock(o.mutex);
  o.frames.insert(o.frames.begin(), std::make_move_iterator(frames.begin()),
                  std::make_move_iterator(frames.end()));
  while (o.frames.size() > kOutboundQueueCap) o.frames.pop_front();
}

}  // namespace tavik::wire
