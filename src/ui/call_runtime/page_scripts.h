#pragma once
// The realtime channel's page scripts, with their values JSON-quoted. The
// page keeps the session in window globals: __twState ('connecting', 'open',
// 'closed'), __twt (the session, with close()), __twW (its writer, with
// write(bytes)) and __twGen (the generation of the connect that owns them).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::call_runtime {

// The inbound frame length the page accepts; one more ends the session.
inline constexpr std::uint32_t kInboundFrameCap = 4194304;

struct ConnectValues {
  std::string host;            // the chat API host, with its port if any
  std::string encoded_token;   // percent-encoded
  std::string encoded_device;  // percent-encoded
  std::uint64_t generation = 0;
};

// Opens the session (a WebSocket at wss://host/webtransport?access_token=…
// &device=…) and reports "wt-unsupported", "open", "f:" + hex per inbound
// frame and, once, "closed"; ends any session it finds that is not its own.
// Runs until its session ends.
std::string connect_script(const ConnectValues& values);

// Writes the framed entries, in order, into __twW and returns how many it
// wrote: it stops at the first failed write and writes nothing without a
// writer.
std::string flush_script(const std::vector<std::string>& framed);

// Closes the page's session and clears the globals; the connect script then
// reports "closed".
std::string_view close_script();

}  // namespace tavik::call_runtime
