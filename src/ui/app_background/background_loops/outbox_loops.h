#pragma once
// The two things that retry the outbox between sends: a loop on a back-off
// and a page-side listener for the moments the connection may be back. Both
// are tasks of the background task host and end only when it unmounts (the
// listener also when its page channel fails). Main thread only.

#include <cstdint>
#include <string_view>

#include "veltra/task.h"

namespace tavik::background_loops {

// I64Value, seconds between two rounds of the loop, kept across starts.
inline constexpr std::string_view kOutboxBackoffKey = "app.chat.outbox.backoff_secs";
inline constexpr std::int64_t kOutboxBackoffMinSecs = 8;
inline constexpr std::int64_t kOutboxBackoffMaxSecs = 60;
inline constexpr std::int64_t kOutboxFirstDrainMs = 3000;

// The stored back-off; absent, undecodable or outside 8..60 reads as 8.
std::int64_t stored_outbox_backoff_secs();

// Waits 3 s and drains the outbox once, then sleeps the stored back-off.
// Every round also sends the reactions that wait (reaction_writes.h), and so
// does each pass of the listener below.
// Each round after that: an empty outbox sets the back-off to 60 s; else it
// drains, and the back-off becomes 60 s when the outbox is now empty, or
// grows by 4 s up to 60 s. The back-off is stored, then slept. Never ends.
veltra::Task<void> outbox_drain_loop();

// Evaluates the outbox-resume page script (installed once per page) and runs
// one outbox pass, to its end, per message it sends. Ends quietly when the
// channel fails (closed, the script failed, a message that is not a text);
// a second install's channel closes at once, so that listener ends at once.
veltra::Task<void> outbox_resume_listener();

}  // namespace tavik::background_loops
