/*
 * Draws a message's age and keeps it current by subscribing to one of two shared clocks, minute or
 * hour, which a single loop ticks.
 */
#include "src/ui/chat_view/message_row/age_label.h"

#include "src/models/clock.h"
#include "src/ui/state/device_time/time_texts.h"
#include "veltra/time.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

AgeClock age_clock_for(std::int64_t age_seconds) {
  return age_seconds < kAgeHourMs / 1000 ? AgeClock::Minute : AgeClock::Hour;
}

veltra::Task<void> run_age_clocks(AgeClocks clocks) {
  for (;;) {
    co_await veltra::sleep(kAgeMinuteMs);
    if (!clocks.minute.alive()) co_return;
    const std::int64_t now = models::now_unix_ms();
    clocks.minute.set(now);
    // The hour clock moves only after a full hour since its last value, so old labels are not
    // redrawn each minute.
    if (now - clocks.hour.peek() >= kAgeHourMs) clocks.hour.set(now);
  }
}

veltra::Element AgeLabel(const AgeLabelProps& p) {
  using namespace veltra::html;
  std::string text = p.fallback;
  if (p.sent_at_ts > 0) {
    if (p.also.alive()) (void)p.also.read();
    const std::int64_t age = models::now_unix_ms() / 1000 - p.sent_at_ts;
    const veltra::Signal<std::int64_t>& clock =
        age_clock_for(age) == AgeClock::Minute ? p.clocks.minute : p.clocks.hour;
    // The value is discarded; reading it subscribes the label, so a tick renders it again and may
    // move it to the hour clock.
    if (clock.alive()) (void)clock.read();
    text = device_time::format_time_ago(p.sent_at_ts);
  }
  return span({attr("data-age", "1"), style(p.style)}, std::move(text));
}

}  // namespace tavik::chat_view::message_row
