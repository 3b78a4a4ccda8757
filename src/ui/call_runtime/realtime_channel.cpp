#include "src/ui/call_runtime/realtime_channel.h"
#include "src/ui/calls/start_call.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/models/percent_encode.h"
#include "src/ui/call_runtime/dispatch_wire_frame.h"
#include "src/ui/call_runtime/page_scripts.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/call_runtime/reconnect_backoff.h"
#include "src/ui/call_runtime/session_catch_up.h"
#include "src/ui/call_runtime/subscribe_batch.h"
#include "src/ui/call_runtime/wt_text.h"
#include "src/ui/chat_history_api/reaction_writes.h"
#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/outbox_drain.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"
#include "wire/outbound_frames.h"

namespace tavik::call_runtime {

namespace {

struct ChannelState {
  bool open = false;        // WT_OPEN
  bool connecting = false;  // WT_CONNECTING
  std::uint32_t reconnect_delay_ms = kFirstReconnectDelayMs;
  // A reconnect waits out its back-off; senders asking meanwhile wait for it,
  // so a refusing service is not asked again at every frame, and closes never
  // stack up parallel reconnects.
  bool reconnect_pending = false;
  // Raised by every scheduled reconnect and by a network change that
  // connects at once: a reconnect wakes to connect only while it is the
  // latest.
  std::uint64_t reconnect_wait = 0;
  // A session ended or a connect failed since the last open: the next open
  // is the link coming back.
  bool reconnecting = false;
  // From schedule_wire_flush until that flush has finished writing: one flush
  // at a time, so frames reach the page in queue order.
  bool flush_pending = false;
  // Raised by every connect; a connect's events count only while it is the
  // latest, so a stale script's "closed" cannot close a newer session.
  std::uint64_t generation = 0;
  std::uint64_t opens = 0;
  // Raised by every close (sign-out, ban): frames a flush took before it
  // belong to the account that left and never go back into the queue.
  std::uint64_t closes = 0;
  // The page has no WebSocket; a page does not gain one later.
  bool unsupported = false;
  std::function<double()> draw;
};

ChannelState& state() {
  veltra::assert_main_thread("realtime channel");
  static ChannelState s;
  return s;
}

double draw_random() {
  const ChannelState& s = state();
  return s.draw ? s.draw() : models::random_unit();
}

void connect_now();

void schedule_realtime_reconnect() {
  ChannelState& s = state();
  if (s.reconnect_pending) return;
  const ReconnectDelay delay = next_reconnect_delay(s.reconnect_delay_ms, draw_random());
  s.reconnect_delay_ms = delay.next_base_ms;
  s.reconnect_pending = true;
  s.reconnecting = true;
  realtime_log()->info("[twt] the realtime session ended; connecting again in {} ms",
                       static_cast<std::int64_t>(delay.sleep_ms));
  veltra::spawn_detached([sleep_ms = delay.sleep_ms, wait = ++s.reconnect_wait]() -> veltra::Task<void> {
    co_await veltra::sleep(static_cast<std::int64_t>(sleep_ms));
    if (state().reconnect_wait != wait) co_return;
    state().reconnect_pending = false;
    connect_now();
  });
}

void on_open() {
  ChannelState& s = state();
  s.connecting = false;
  s.open = true;
  s.reconnect_delay_ms = kFirstReconnectDelayMs;
  ++s.opens;
  await_session_ready(s.generation);
  queue_session_subscriptions();
  schedule_wire_flush();
  if (s.opens > 1) {
    realtime_log()->info("[twt] the realtime session is open again");
    if (const auto& reopened = calls::call_engine_hooks().on_realtime_reopened) reopened();
  }
  // The link is back: what waits in the outbox goes now, not at the drain
  // loop's next round, which may be a minute away; so do waiting reactions.
  if (std::exchange(s.reconnecting, false)) {
    identity::spawn_for_session(api::drain_outbox());
    identity::spawn_for_session(api::drain_reaction_writes());
  }
}

void on_closed() {
  ChannelState& s = state();
  s.open = false;
  s.connecting = false;
  schedule_realtime_reconnect();
}

veltra::Task<void> handle_wt_event(std::shared_ptr<veltra::ScriptEvaluator> script,
                                   std::uint64_t generation) {
  for (;;) {
    auto message = co_await script->recv();
    const bool latest = state().generation == generation;
    if (!message || !message->is_string()) {
      // The channel ended (the script finished or failed, the page went away)
      // or the page sent something that is not a text: the session is gone.
      if (latest) on_closed();
      co_return;
    }
    const WtText text = read_wt_text(message->get_ref<const std::string&>());
    if (!latest) {
      // A superseded connect: nothing it says is about the current session.
      if (text.kind == WtText::Kind::Closed || text.kind == WtText::Kind::Unsupported) co_return;
      continue;
    }
    switch (text.kind) {
      case WtText::Kind::Unsupported:
        realtime_log()->error("[twt] WebTransport not supported on this device");
        state().connecting = false;
        state().unsupported = true;
        co_return;
      case WtText::Kind::Open:
        on_open();
        break;
      case WtText::Kind::Closed:
        on_closed();
        co_return;
      case WtText::Kind::Frame:
        dispatch_wire_frame(text.frame);
        break;
      case WtText::Kind::Other:
        break;
    }
  }
}

veltra::Task<void> flush_wire_queue() {
  ChannelState& s = state();
  if (!s.open) {
    s.flush_pending = false;
    co_return;
  }
  std::vector<std::string> frames = wire::take_outbound_frames();
  if (frames.empty()) {
    s.flush_pending = false;
    co_return;
  }
  const std::uint64_t opens_before = s.opens;
  const std::uint64_t closes_before = s.closes;
  auto result = co_await veltra::evaluate(flush_script(frames))->result();
  std::size_t written = 0;
  // The page's count, trusted only as far as it is a count of these frames.
  if (result && result->is_number_integer() && result->get<std::int64_t>() > 0) {
    written = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(result->get<std::int64_t>()), frames.size()));
  }
  const bool all_written = written == frames.size();
  if (!all_written && state().closes != closes_before) {
    realtime_log()->info("wt: {} outbound frames of a closed session were not written — dropped",
                         frames.size() - written);
  } else if (!all_written) {
    realtime_log()->warn("wt: {} of {} outbound frames were not written — queued again",
                         frames.size() - written, frames.size());
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(written));
    wire::return_outbound_frames(std::move(frames));
  }
  state().flush_pending = false;
  // What was queued meanwhile goes now. After a failed write the rest waits
  // for the next "open", unless one came while this flush was writing.
  if (state().open && (all_written || state().opens != opens_before)) schedule_wire_flush();
}

}  // namespace

namespace {

void connect_now() {
  ChannelState& s = state();
  if (s.open || s.connecting || s.unsupported) return;
  s.connecting = true;
  const auto session = identity::load_account_session();
  if (!session || session->access_token().empty()) {
    s.connecting = false;
    return;
  }
  const std::uint64_t generation = ++s.generation;
  auto script = veltra::evaluate(connect_script({
      .host = api::service_hosts().chat_api,
      .encoded_token = models::percent_encode_value(session->access_token()),
      .encoded_device = models::percent_encode_value(api::zero_device_id()),
      .generation = generation,
  }));
  veltra::spawn_detached(handle_wt_event(std::move(script), generation));
}

}  // namespace

void open_realtime_channel() {
  if (state().reconnect_pending) return;
  connect_now();
}

void on_network_changed(bool available) {
  ChannelState& s = state();
  if (!available || s.unsupported) return;
  // The delays grew against a network that is gone.
  s.reconnect_delay_ms = kFirstReconnectDelayMs;
  if (!s.reconnect_pending) return;
  realtime_log()->info("[twt] the network changed; connecting again now");
  ++s.reconnect_wait;
  s.reconnect_pending = false;
  connect_now();
}

void close_realtime_channel() {
  ChannelState& s = state();
  // What is queued goes out on this session before it closes: the page runs
  // the writes before the close script.
  if (s.open) {
    if (auto frames = wire::take_outbound_frames(); !frames.empty()) veltra::evaluate(flush_script(frames));
  }
  ++s.closes;
  s.open = false;
  s.connecting = false;
  veltra::evaluate(close_script());
}

void schedule_wire_flush() {
  ChannelState& s = state();
  if (!s.open || s.flush_pending) return;
  s.flush_pending = true;
  veltra::spawn_detached(flush_wire_queue());
}

bool realtime_channel_open() { return state().open; }
bool realtime_channel_connecting() { return state().connecting; }

namespace testing {
void reset_realtime_channel() { state() = ChannelState{}; }
void set_random_source(std::function<double()> draw) { state().draw = std::move(draw); }
}  // namespace testing

}  // namespace tavik::call_runtime
