#pragma once
// The call line a call leaves in its chat: a message body that begins
//   "[app-call:" call id ":" mode [":ended:" seconds | ":missed"] "]"
// followed by free text for people, e.g.
//   [app-call:c1:video_1on1:ended:75] Call · 01:15

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::calls {

enum class CallLineOutcome {
  LinePending = 0,  // ringing or running
  LineEnded = 1,
  LineMissed = 2,
};

struct CallLogRecord {
  CallLineOutcome outcome = CallLineOutcome::LinePending;
  std::uint64_t duration_secs = 0;  // only for LineEnded
  std::string call_id;
  bool is_video = false;  // the mode contains "video"
  bool is_group = false;  // the mode contains "group"
  bool operator==(const CallLogRecord&) const = default;
};

// None unless the body starts with the prefix, has a "]" after it, and names
// a call id and a mode. An "ended" line whose seconds are missing or are no
// unsigned decimal ("-5" included) counts 0 s.
std::optional<CallLogRecord> parse_call_record_body(std::string_view body);

}  // namespace tavik::calls
