/*
 * Turns a chat message body into a call record, or into none when the body is no call line. The
 * text between the prefix and the first "]" is cut at its colons and read by position: call id,
 * mode, outcome, seconds. An unknown outcome leaves the record pending and surplus pieces are
 * ignored, so neither rejects the line.
 */
#include "src/ui/calls/call_log_record.h"

#include <vector>

#include "src/models/decimal.h"

namespace tavik::calls {

namespace {

constexpr std::string_view kPrefix = "[app-call:";

std::vector<std::string_view> split_colons(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto colon = text.find(':');
    // With no colon left, npos as the length takes the whole rest, so "a:" gives "a" and "".
    pieces.push_back(text.substr(0, colon));
    if (colon == std::string_view::npos) return pieces;
    text.remove_prefix(colon + 1);
  }
}

}  // namespace

std::optional<CallLogRecord> parse_call_record_body(std::string_view body) {
  if (!body.starts_with(kPrefix)) return std::nullopt;
  const std::string_view rest = body.substr(kPrefix.size());
  const auto close = rest.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> pieces = split_colons(rest.substr(0, close));
  // A count alone is not enough: "c1:" makes two pieces, the second empty.
  if (pieces.size() < 2 || pieces[0].empty() || pieces[1].empty()) return std::nullopt;

  CallLogRecord record;
  // Copied, since the pieces only view the caller's body.
  record.call_id = std::string(pieces[0]);
  const std::string_view mode = pieces[1];
  record.is_video = mode.find("video") != std::string_view::npos;
  record.is_group = mode.find("group") != std::string_view::npos;
  if (pieces.size() > 2 && pieces[2] == "ended") {
    record.outcome = CallLineOutcome::LineEnded;
    if (pieces.size() > 3) record.duration_secs = models::parse_u64(pieces[3]).value_or(0);
  } else if (pieces.size() > 2 && pieces[2] == "missed") {
    record.outcome = CallLineOutcome::LineMissed;
  }
  return record;
}

}  // namespace tavik::calls
