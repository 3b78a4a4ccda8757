/*
 * Ends a call on this client: from CALL_STATE and the outcome it works out the counted seconds,
 * passes the end on through the installed hook, rewrites the call's pending lines in the cached
 * chat and then moves the state to Ended. All of this rests on one snapshot of the state and one
 * reading of the clock, so the request, the line and the state agree. close_missed_call_line
 * shares the rewriting but touches neither the state nor the hook.
 */
#include "src/ui/calls/call_log/append_call_log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/body_markers/call_wording.h"
#include "src/ui/calls/call_log_record.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/hook_registry.h"
#include "veltra/logging.h"

namespace tavik::calls {

namespace {

// A function-local static is built on first use, so the hooks exist even if another file's
// start-up code reaches for them first.
CallLogHooks& installed() {
  static CallLogHooks hooks;
  return hooks;
}

enum class LineKind { EndedWithDuration, EndedWithoutDuration, Missed };

std::string closed_line(std::string_view call_id, std::string_view mode, LineKind kind,
                        std::uint64_t seconds) {
  switch (kind) {
    case LineKind::EndedWithDuration:
      return fmt::format("[app-call:{}:{}:ended:{}] Call \u00B7 {}", call_id, mode, seconds,
                         call_duration_text(seconds));
    case LineKind::EndedWithoutDuration:
      return fmt::format("[app-call:{}:{}:ended:0] Call ended", call_id, mode);
    case LineKind::Missed:
      break;
  }
  // The word comes from the mode text: video_1on1 gives "Missed video call", voice_1on1 gives
  // "Missed call".
  return fmt::format("[app-call:{}:{}:missed] Missed {}call", call_id, mode,
                     mode.find("video") != std::string_view::npos ? "video " : "");
}

// Closes every pending line of the call in the chat's cached list.
void close_call_lines(const CallInfo& call, LineKind kind, std::uint64_t seconds) {
  auto messages = chat_local::load_cached_chat_messages(call.channel_id);
  if (!messages) return;
  bool changed = false;
  for (auto& message : *messages) {
    const auto record = parse_call_record_body(message.text());
    // Lines already closed are passed over, so ending the same call a second time neither saves
    // the list nor bumps the tick.
    if (!record || record->call_id != call.call_id || record->outcome != CallLineOutcome::LinePending)
      continue;
    // The mode is read from the line itself, which lets close_missed_call_line pass a CallInfo
    // without setting one.
    const std::string mode = body_markers::parse_call_marker(message.text()).value_or("voice_1on1");
    std::string body = closed_line(call.call_id, mode, kind, seconds);
    if (body == message.text()) continue;
    message.set_text(std::move(body));
    changed = true;
  }
  if (!changed) return;
  chat_local::save_chat_messages_local(call.channel_id, std::move(*messages));
  signal_queue::queue_refresh_tick();
}

}  // namespace

void install_call_log_hooks(CallLogHooks hooks) { installed() = std::move(hooks); }

VELTRA_REGISTER_HOOKS(CallLogHooks, &installed(), spawn_call_end);

std::string call_duration_text(std::uint64_t seconds) {
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string_view call_end_reason(const CallOutcome& outcome, bool connected) {
  using enum CallOutcome::Kind;
  switch (outcome.kind) {
    case HungUp:
    case RemoteHungUp:
      return connected ? "hangup" : "no_answer";
    case Missed:
      return "no_answer";
    case Declined:
    case Busy:
      return "declined";
    case Failed:
      return "failed";
    case TimeLimit:
    case AlreadyEnded:
      break;
  }
  return {};
}

void append_call_log_message(CallOutcome outcome, CallSpan span) {
  const std::int64_t now = models::now_unix_ms();
  const std::int64_t counted_until = span.media_ended_at_ms > 0 ? std::min(span.media_ended_at_ms, now) : now;
  // A copy, not a reference: call and active point into it, so it has to live until the end of the
  // function.
  const CallState state = CALL_STATE.peek();
  const CallInfo* call = live_call_info(state);
  const auto* active = std::get_if<call_states::Active>(&state);
  const bool connected = active != nullptr;
  const bool counted = connected && span.carried_media;
  // With the clock set back, a start 5000 ms ahead gives -5, which is raised to 0 before the cast
  // to unsigned could make it a huge number.
  const std::uint64_t seconds = counted ? static_cast<std::uint64_t>(std::max<std::int64_t>(
                                              0, (counted_until - active->connected_at_ms) / 1000))
                                        : 0;

  if (call && !is_group_mode(call->mode)) {
    if (const std::string_view reason = call_end_reason(outcome, connected); !reason.empty()) {
      if (installed().spawn_call_end) {
        // A call that connected without media sends 0 seconds; one that never connected sends no
        // length.
        installed().spawn_call_end(call->call_id, std::string(reason),
                                   connected ? std::optional<std::uint64_t>(seconds) : std::nullopt);
      } else {
        veltra::log::logger("calls")->warn(
            "call {} ended ({}): no end request installed, the service is not told", call->call_id, reason);
      }
    }
    if (!call->channel_id.empty()) {
      mark_calls_ended({call->call_id});
      const bool refused =
          outcome.kind == CallOutcome::Kind::Declined || outcome.kind == CallOutcome::Kind::Busy;
      // The order decides: a connected call without media takes the second kind even when its
      // outcome is Failed, and only a call neither connected nor refused is missed.
      const LineKind kind = counted                ? LineKind::EndedWithDuration
                            : connected || refused ? LineKind::EndedWithoutDuration
                                                   : LineKind::Missed;
      close_call_lines(*call, kind, seconds);
    }
  }

  const CallMode mode = call ? call->mode : CallMode::Voice1on1;
  CALL_STATE.set(call_states::Ended{.outcome = std::move(outcome), .ended_at_ms = now, .mode = mode});
  CALL_MINIMIZED.set(false);
}

void close_missed_call_line(const std::string& call_id, const std::string& channel_id) {
  if (call_id.empty() || channel_id.empty()) return;
  mark_calls_ended({call_id});
  CallInfo call;
  call.call_id = call_id;
  call.channel_id = channel_id;
  close_call_lines(call, LineKind::Missed, 0);
}

}  // namespace tavik::calls
