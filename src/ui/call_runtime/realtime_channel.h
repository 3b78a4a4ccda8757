#pragma once
// The one realtime session to the chat service. The session lives in a page
// script (a WebSocket); the native side keeps its view of the connection,
// hands inbound frames to dispatch_wire_frame, reconnects with back-off and
// drains the outbound queue of wire/outbound_frames.h into the page.
//
// Main thread only. The connection state belongs to the process, not to an
// account: it mirrors the page, which outlives a sign-out, and its connect
// generations must never repeat within a run. The channel's tasks run
// detached from every screen.
//
// The application installs, once at start-up and before anything sends:
//   wire hooks: open = open_realtime_channel, wake_flusher = schedule_wire_flush
//   close hook (sign-out, ban): close_realtime_channel
//   the network monitor's listener (veltra/network_monitor.h): on_network_changed

#include <functional>

namespace tavik::call_runtime {

// Starts a connect unless the channel is open or opening, a reconnect is
// waiting out its back-off (it connects when due), the page has no WebSocket
// (known from an earlier connect, for the rest of the run), or no stored
// session with an access token exists. Returns at once.
void open_realtime_channel();

// Marks the channel closed and closes the page's session; the page then
// reports "closed" and a reconnect follows, which finds no session after a
// sign-out.
void close_realtime_channel();

// The machine's connectivity changed. With a network available the back-off
// starts again from its first delay, and a reconnect waiting out its back-off
// connects now (the open that follows sends the outbox and catches up). An
// open or opening session is left alone, and a network that went changes
// nothing: the session reports its own end.
void on_network_changed(bool available);

// Spawns one flush of the outbound queue while the channel is open and no
// flush is pending or writing. While closed the queue keeps its frames.
void schedule_wire_flush();

// The page reported "open" and not "closed" since.
bool realtime_channel_open();
// A connect was started and has not reported yet.
bool realtime_channel_connecting();

namespace testing {
// Back to how the process starts. No channel task may be running.
void reset_realtime_channel();
// Where reconnect delays draw their random factor ([0, 1)); empty restores
// the system's random source.
void set_random_source(std::function<double()> draw);
}  // namespace testing

}  // namespace tavik::call_runtime
