#pragma once
// Call lines as people read them: the label of a call line and the pieces of
// call-log wording. The call line grammar belongs to the calls module
// (src/ui/calls/call_log_record.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/calls/call_log_record.h"

namespace tavik::body_markers {

// The second ":"-separated piece of a call line's head, the mode word of the
// lines this client writes ("voice_1on1", ...); none when the body does not
// start with "[app-call:", has no "]", or the piece is missing or empty.
std::optional<std::string> parse_call_marker(std::string_view body);

// Minutes and seconds, each with at least two digits: 75 gives "01:15", 3725
// gives "62:05".
std::string format_call_duration(std::uint64_t seconds);

// "{caller} called {callee}", "{caller} called", "Called {callee}" or "Call",
// as the names are present (a blank name counts as absent).
std::string call_participants_label(std::optional<std::string_view> caller,
                                    std::optional<std::string_view> callee);

// Outcome 0: "· " and the duration (a negative count as 0); 1: "· Ended";
// any other: "· Missed".
std::string call_outcome_suffix(int outcome, std::int64_t seconds);

// The one-line label of a call line: who started or missed it, or how long it
// lasted. The name is the sender's label; a blank one is left out.
std::string call_line_label(const calls::CallLogRecord& record, std::string_view name);

}  // namespace tavik::body_markers
