/*
 * Turns marker texts and call records into the strings and icons a row shows. The functions hold
 * no state: each works from its arguments alone. reply_quote relies on is_media_marker_text to
 * keep a marker's own colon from being read as the end of an author's name.
 */
#include "src/ui/chat_view/message_row/body_look.h"

#include <array>

#include <fmt/format.h>

#include "src/models/white_space.h"
#include "src/ui/body_markers/call_wording.h"
#include "src/ui/body_markers/marker_fields.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/body_markers/voice_marker.h"

namespace tavik::chat_view::message_row {

ReplyQuote reply_quote(std::string_view reply_to, std::string_view default_author) {
  // Only the first colon splits: "Ann: at 5:30" gives the author "Ann" and the quote "at 5:30".
  const auto colon = reply_to.find(':');
  // The marker test is needed although a marker has a colon: "[file:a]" would otherwise name
  // "[file" as its author.
  if (is_media_marker_text(reply_to) || colon == std::string_view::npos)
    return {std::string(default_author), body_markers::chat_preview_text(reply_to)};
  const std::string_view author = models::trim_white_space(reply_to.substr(0, colon));
  const std::string_view quote = models::trim_white_space(reply_to.substr(colon + 1));
  return {std::string(author.empty() ? default_author : author),
          body_markers::chat_preview_text(quote.empty() ? reply_to : quote)};
}

bool is_media_marker_text(std::string_view text) {
  constexpr std::array<std::string_view, 4> kOpens = {"[file:", "[voice:", kPendingMediaOpen,
                                                      kFailedMediaOpen};
  const std::string_view trimmed = models::trim_white_space(text);
  if (!trimmed.ends_with(']')) return false;
  for (const std::string_view open : kOpens)
    if (trimmed.starts_with(open)) return true;
  return false;
}

std::optional<UploadMarker> upload_marker(std::string_view text, std::string_view open) {
  const auto inside = body_markers::bracketed_inside(models::trim_white_space(text), open);
  // A text without the wanted opening has no marker, which differs from a marker whose fields are
  // all empty.
  if (!inside) return std::nullopt;
  const auto fields = body_markers::split_fields(*inside, '|', 5);
  // A short marker may split into fewer than five fields, so an index past the end yields an empty
  // view instead of reading outside the vector.
  const auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  return UploadMarker{field(0), field(1), field(2), field(3), field(4)};
}

std::string_view upload_icon(std::string_view mime, bool with_audio) {
  if (mime.starts_with("video/")) return "\U0001F3AC";
  if (mime.starts_with("image/")) return "\U0001F5BC";
  // With with_audio false, "audio/ogg" falls through to the paperclip.
  if (with_audio && mime.starts_with("audio/")) return "\U0001F3A4";
  return "\U0001F4CE";
}

std::string call_line_text(const calls::CallLogRecord& record, std::string_view caller,
                           std::string_view other_party, PendingCall now) {
  caller = models::trim_white_space(caller);
  if (record.outcome == calls::CallLineOutcome::LinePending && now == PendingCall::InProgress)
    return "Call in progress\u2026";
  if (record.outcome == calls::CallLineOutcome::LinePending && now == PendingCall::Over) {
    // The record is const, so a copy is changed. Its outcome is no longer LinePending, so the call
    // below skips the three pending branches and recurses no further.
    calls::CallLogRecord over = record;
    over.outcome = calls::CallLineOutcome::LineEnded;
    over.duration_secs = 0;
    return call_line_text(over, caller, other_party, now);
  }
  if (record.outcome == calls::CallLineOutcome::LinePending) {
    if (caller.empty()) return record.is_video ? "Incoming video call\u2026" : "Incoming call\u2026";
    return fmt::format("{} is calling\u2026", caller);
  }
  // The wording starts with its own icon; the row draws the icon apart.
  const std::string line = body_markers::call_line_label(record, other_party);
  // Everything up to the first space is dropped as the icon; a line without a space is returned
  // whole.
  const auto space = line.find(' ');
  return space == std::string::npos ? line : line.substr(space + 1);
}

std::string group_call_title(const calls::CallLogRecord& record, std::string_view starter,
                             std::uint32_t participants, std::uint32_t capacity) {
  starter = models::trim_white_space(starter);
  const std::string_view video = record.is_video ? "video " : "";
  if (starter.empty())
    return fmt::format("A group {}call has started \u2014 {}/{}", video, participants, capacity);
  return fmt::format("{} has started a group {}call \u2014 {}/{}", starter, video, participants, capacity);
}

}  // namespace tavik::chat_view::message_row
