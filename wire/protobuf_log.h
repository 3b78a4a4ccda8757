#pragma once
// Protobuf's own log lines go to the "protobuf" log target at debug level
// instead of standard error: decoders report each failure themselves, on one
// line. The serializer's complaint about text that is not UTF-8 is kept for
// the writer that caused it, which is how the client store refuses such
// records: nothing else may install a protobuf log handler.

#include <optional>
#include <string>

namespace tavik::wire {

// Installs the route once; later calls do nothing. Thread-safe.
void route_protobuf_logs();

// The last "invalid UTF-8 when serializing" complaint made on this thread
// since the previous call, if any.
std::optional<std::string> take_utf8_complaint();

}  // namespace tavik::wire
