#include "src/ui/call_runtime/engine/call_watch.h"

#include <algorithm>
#include <variant>

#include "src/ui/call_runtime/engine/call_flow_parts.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "src/ui/calls/call_log/append_call_log.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/calls/call_state.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::call_engine {

namespace {

namespace states = calls::call_states;
using calls::CALL_RUNTIME;

constexpr std::int64_t kTickMs = 1'000;
// How long a receiver report of a peer that sends no media keeps it there:
// a peer reports every 2.5 to 7.5 s.
constexpr std::int64_t kReportsFreshMs = 12'000;
// How long media that stopped over a connection still up keep the peer
// there before a report says so: the next report of a peer that turned its
// camera off (no microphone) comes within one report period; a peer that went
// sends none.
constexpr std::int64_t kStopGraceMs = 9'000;

// The call whose clock runs.
veltra::GlobalState<std::string> WATCHED_CALL;

bool active_peer_is(const std::string& call_id) {
  const auto& active = CALL_RUNTIME->active_peer;
  return active && active->call_id == call_id;
}

veltra::Task<void> tick(std::string call_id) {
  for (;;) {
    co_await veltra::sleep(kTickMs);
    if (current_call_id() != call_id) {
      if (*WATCHED_CALL == call_id) WATCHED_CALL->clear();
      co_return;
    }
    check_call_limits();
  }
}

// The peer sent nothing since `lost_at_ms`: the call ends as failed with
// `why`, its line counting up to the loss (nothing when no media ever came).
void end_call_peer_lost(std::int64_t lost_at_ms, std::string_view why, bool carried_media) {
  const auto* live = calls::live_call_info(calls::CALL_STATE.peek());
  if (live == nullptr) return;
  const calls::CallInfo info = *live;
  veltra::log::logger("calls")->warn("[native-webrtc] call {}: nothing from the peer for {} ms — ending it",
                                     info.call_id, now_ms() - lost_at_ms);
  send_call_hangup(info.call_id, info.channel_id);
  teardown_call_media();
  leave_call();
  calls::CALL_FOCUSED_SLOT.set(std::nullopt);
  calls::mark_calls_ended({info.call_id});
  calls::append_call_log_message(calls::CallOutcome::failed(std::string(why)),
                                 {.media_ended_at_ms = lost_at_ms, .carried_media = carried_media});
}

// `since_ms`: the peer's last sign, when the loss is judged after it (its
// reports stopped); 0: now.
void set_lost(bool lost, std::int64_t since_ms = 0) {
  auto& runtime = *CALL_RUNTIME;
  if (!lost) {
    runtime.media_lost_at_ms = 0;
    calls::CALL_RECONNECTING.set(false);
    return;
  }
  // Before its media first flowed the call is still connecting, not lost.
  if (calls::CALL_CONNECTING.peek() || !std::holds_alternative<states::Active>(calls::CALL_STATE.peek()))
    return;
  if (runtime.media_lost_at_ms == 0) runtime.media_lost_at_ms = since_ms != 0 ? since_ms : now_ms();
  calls::CALL_RECONNECTING.set(true);
}

void judge_presence();

}  // namespace

void watch_live_call(const std::string& call_id) {
  if (*WATCHED_CALL == call_id) return;
  *WATCHED_CALL = call_id;
  veltra::spawn_detached(tick(call_id));
}

void check_call_limits() {
  const calls::CallState& state = calls::CALL_STATE.peek();
  const std::int64_t now = now_ms();
  if (std::holds_alternative<states::Outgoing>(state) || std::holds_alternative<states::Incoming>(state)) {
    if (now - calls::CALL_RING_STARTED_AT_MS.peek() >= kRingLimitMs) hang_up_call();
    return;
  }
  const auto* active = std::get_if<states::Active>(&state);
  if (active == nullptr) return;
  if (now - active->connected_at_ms >= kCallTimeLimitMs) {
    end_call_at_time_limit();
    return;
  }
  if (calls::is_group_mode(active->info.mode)) return;
  // A silent peer whose last sign went stale is judged again, once.
  auto& runtime = *CALL_RUNTIME;
  const bool report_stale = runtime.reported_at_ms != 0 && now - runtime.reported_at_ms >= kReportsFreshMs;
  const bool stop_stale = runtime.stopped_at_ms != 0 && now - runtime.stopped_at_ms >= kStopGraceMs;
  if (report_stale || stop_stale) {
    judge_presence();
    if (report_stale) runtime.reported_at_ms = 0;
    if (stop_stale) runtime.stopped_at_ms = 0;
  }
  const std::int64_t lost_at = CALL_RUNTIME->media_lost_at_ms;
  if (lost_at != 0 && now - lost_at >= kPeerLostAfterMs) {
    end_call_peer_lost(lost_at, kPeerLostText, true);
    return;
  }
  // Answered, yet nothing ever came and the connection never came up: as
  // bounded as a peer that went.
  const std::int64_t waiting_since = std::max(active->connected_at_ms, CALL_RUNTIME->peer_opened_at_ms);
  if (calls::CALL_CONNECTING.peek() && now - waiting_since >= kPeerLostAfterMs)
    end_call_peer_lost(active->connected_at_ms, kNoMediaText, false);
}

void end_call_at_time_limit() {
  const auto* active = std::get_if<states::Active>(&calls::CALL_STATE.peek());
  if (active == nullptr) return;
  const calls::CallInfo info = active->info;
  send_call_hangup(info.call_id, info.channel_id);
  teardown_call_media();
  leave_call();
  calls::CALL_FOCUSED_SLOT.set(std::nullopt);
  calls::append_call_log_message({calls::CallOutcome::Kind::TimeLimit, {}});
}

namespace {

// The answered call is through: "Connecting…" ends, and its time counts from
// here, not from its answer.
void finish_connecting() {
  if (!calls::CALL_CONNECTING.peek()) return;
  calls::CALL_CONNECTING.set(false);
  if (const auto* active = std::get_if<states::Active>(&calls::CALL_STATE.peek()))
    calls::CALL_STATE.set(states::Active{active->info, now_ms()});
}

// The peer is there while its media arrive, or while its connection is up
// and, once media flowed, its last sign is fresh: the media's stop for
// kStopGraceMs, then each receiver report for kReportsFreshMs. A peer
// without microphone or camera (or whose camera went off with no
// microphone) sends no media at all, yet keeps the connection up and reports
// on what it gets. A peer that went sends neither; its loss counts from its
// last sign.
void judge_presence() {
  const auto& runtime = *CALL_RUNTIME;
  const std::int64_t now = now_ms();
  const bool reporting = (runtime.reported_at_ms != 0 && now - runtime.reported_at_ms < kReportsFreshMs) ||
                         (runtime.stopped_at_ms != 0 && now - runtime.stopped_at_ms < kStopGraceMs);
  set_lost(!runtime.media_flowing && !(runtime.connection_up && (!runtime.media_ever_flowed || reporting)),
           reporting ? 0 : std::max(runtime.reported_at_ms, runtime.stopped_at_ms));
}

}  // namespace

void note_media_flowing(const std::string& call_id, bool flowing) {
  if (!active_peer_is(call_id)) return;
  CALL_RUNTIME->media_flowing = flowing;
  // Only a report after this stop says the peer is still there; until one is
  // due, media that came until now say so: over a connection still up, a
  // stop (a camera turned off, no microphone) is no loss yet.
  CALL_RUNTIME->reported_at_ms = 0;
  CALL_RUNTIME->stopped_at_ms =
      !flowing && CALL_RUNTIME->connection_up && CALL_RUNTIME->media_ever_flowed ? now_ms() : 0;
  if (flowing) {
    CALL_RUNTIME->media_ever_flowed = true;
    finish_connecting();
  }
  judge_presence();
}

void note_peer_report(const std::string& call_id) {
  if (!active_peer_is(call_id) || CALL_RUNTIME->media_flowing) return;
  CALL_RUNTIME->reported_at_ms = now_ms();
  judge_presence();
}

void note_connection_state(const std::string& call_id, const std::string& state) {
  if (!active_peer_is(call_id)) return;
  if (state == "connected") {
    CALL_RUNTIME->connection_up = true;
    finish_connecting();
    judge_presence();
  } else if (state == "disconnected" || state == "failed") {
    CALL_RUNTIME->connection_up = false;
    set_lost(true);
  }
}

}  // namespace tavik::call_engine
