/*
 * Shows an age and redraws it just when its text is due to change. An effect starts a task that
 * sleeps for the time wait_ms_for computes, then raises `tick`, which RowTime reads and so renders
 * again.
 */
#include "src/ui/chat_list/chat_row/row_time.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/models/clock.h"
#include "src/ui/state/device_time/time_texts.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_row {

namespace {

// How long until the text of an age of the instant `at` changes; none when
// it never does.
std::optional<std::int64_t> wait_ms_for(std::int64_t at) {
  const std::int64_t now_ms = models::now_unix_ms();
  std::int64_t age = 0;
  if (__builtin_sub_overflow(now_ms / 1000, at, &age)) return std::nullopt;
  const std::optional<std::int64_t> next = device_time::next_time_ago_change(age);
  if (!next) return std::nullopt;
  // The text changes when the whole seconds of now reach at + next.
  std::int64_t due_ms = 0;
  // For at = 1000 and next = 60 the text is due at 1,060,000 ms; at 1,059,400 ms the wait is 600
  // ms. An overflow falls back to the longest wait.
  if (__builtin_add_overflow(at, *next, &due_ms) || __builtin_mul_overflow(due_ms, 1000, &due_ms)) {
    return kRowTimeLongestWaitMs;
  }
  // At least 1 ms, so a due time already reached cannot give a zero or negative sleep.
  return std::clamp<std::int64_t>(due_ms - now_ms, 1, kRowTimeLongestWaitMs);
}

veltra::Element RowTime(const RowTimeProps& p) {
  using namespace veltra::html;
  const auto tick = veltra::use_signal(std::uint64_t{0});
  veltra::use_effect([tick, at = p.unix_seconds] {
    if (at <= 0) return;
    veltra::spawn([tick, at]() -> veltra::Task<void> {
      while (const std::optional<std::int64_t> wait = wait_ms_for(at)) {
        co_await veltra::sleep(*wait);
        // The row may have gone during the sleep, and its signal with it.
        if (!tick.alive()) co_return;
        tick.set(tick.peek() + 1);
      }
    });
  });
  (void)tick.read();
  std::string text = p.unix_seconds > 0 ? device_time::format_time_ago(p.unix_seconds) : p.fallback;
  return span({class_("chat-row-time"), style(p.style)}, std::move(text));
}

}  // namespace

veltra::Element row_time(RowTimeProps props) {
  const std::int64_t at = props.unix_seconds;
  // The instant is the key, so a changed one gets a new component and effect.
  return veltra::component(RowTime, std::move(props), at);
}

}  // namespace tavik::chat_row
