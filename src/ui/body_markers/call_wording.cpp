/*
 * Builds the readable wording of calls from a call line's head, from participant names or from a
 * parsed record. call_line_label picks its text by group or one-to-one call, then by outcome, and
 * call_outcome_suffix serves callers that hold only a number. Both write durations through
 * format_call_duration, so clock texts look the same everywhere here.
 */
#include "src/ui/body_markers/call_wording.h"

#include <fmt/format.h>

#include <algorithm>

#include "src/models/white_space.h"
#include "src/ui/body_markers/marker_fields.h"

namespace tavik::body_markers {

std::optional<std::string> parse_call_marker(std::string_view body) {
  constexpr std::string_view kOpen = "[app-call:";
  if (!body.starts_with(kOpen)) return std::nullopt;
  const std::string_view rest = body.substr(kOpen.size());
  const auto close = rest.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Only the text before the first "]" is split, so colons in the words after it, as in "Call ·
  // 01:15", make no pieces. The head "c1:video_1on1:ended:75" gives "video_1on1" as piece 1.
  const auto pieces = split_fields(rest.substr(0, close), ':', 3);
  if (pieces.size() < 2) return std::nullopt;
  const std::string_view piece = pieces[1];
  if (piece.empty()) return std::nullopt;
  return std::string(piece);
}

// Minutes are not carried into hours, and two digits are a minimum, not a limit: 6000 seconds give
// "100:00".
std::string format_call_duration(std::uint64_t seconds) {
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string call_participants_label(std::optional<std::string_view> caller,
                                    std::optional<std::string_view> callee) {
  const std::string_view from = caller ? models::trim_white_space(*caller) : std::string_view();
  const std::string_view to = callee ? models::trim_white_space(*callee) : std::string_view();
  if (!from.empty() && !to.empty()) return fmt::format("{} called {}", from, to);
  if (!from.empty()) return fmt::format("{} called", from);
  if (!to.empty()) return fmt::format("Called {}", to);
  return "Call";
}

std::string call_outcome_suffix(int outcome, std::int64_t seconds) {
  // The count is raised to 0 before the cast; -5 cast as it is would become 18446744073709551611
  // seconds.
  if (outcome == 0)
    return "· " + format_call_duration(static_cast<std::uint64_t>(std::max<std::int64_t>(seconds, 0)));
  if (outcome == 1) return "· Ended";
  return "· Missed";
}

std::string call_line_label(const calls::CallLogRecord& record, std::string_view name) {
  using enum calls::CallLineOutcome;
  // Trimmed once up front, so a name of blanks takes the same nameless branches as an empty one.
  name = models::trim_white_space(name);
  const bool video = record.is_video;
  const std::string_view icon = video ? "📹" : "📞";
  if (record.is_group) {
    switch (record.outcome) {
      case LinePending:
        if (name.empty()) return fmt::format("{} A group {}call has started", icon, video ? "video " : "");
        return fmt::format("{} {} has started a group {}call", icon, name, video ? "video " : "");
      case LineEnded:
        return fmt::format("{} Group {}call ended · {}", icon, video ? "video " : "",
                           format_call_duration(record.duration_secs));
      // Takes every outcome other than pending and ended.
      default:
        return fmt::format("{} No one joined the {}call", icon, video ? "video " : "");
    }
  }
  switch (record.outcome) {
    case LinePending:
      if (name.empty()) return video ? "📹 Incoming video call" : "📞 Incoming call";
      return fmt::format("{} {} is calling", icon, name);
    case LineEnded:
      // A one-to-one call of 0 seconds drops the clock text, while the group branch above would
      // show "00:00".
      if (record.duration_secs >= 1) {
        return fmt::format("{} ended · {}", video ? "📹 Video call" : "📞 Call",
                           format_call_duration(record.duration_secs));
      }
      return video ? "📹 Video call ended" : "📞 Call ended";
    default:
      return video ? "📹 Missed video call" : "📞 Missed call";
  }
}

}  // namespace tavik::body_markers
