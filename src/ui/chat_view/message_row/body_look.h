#pragma once
// The pure parts of a row's body blocks: what the reply preview quotes and
// whom it names, the fields of a media upload marker, the voice note, the
// call line texts and the gift line. Tested by tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/calls/call_log_record.h"

namespace tavik::chat_view::message_row {

struct ReplyQuote {
  std::string author;
  std::string text;  // the chat-list preview of the quoted text
  bool operator==(const ReplyQuote&) const = default;
};

// A quoted media marker, or a quote without ":", is the default author's
// whole quote; else the author is before the first ":" (the default when
// blank) and the quote after it (the whole quote when blank).
ReplyQuote reply_quote(std::string_view reply_to, std::string_view default_author);

// The trimmed text is one of the markers the text slot leaves to other
// slots: "[file:", "[voice:", "[pending-media:" or "[failed-media:" ... "]".
bool is_media_marker_text(std::string_view text);

// The five "|" fields of "[pending-media:" or "[failed-media:" ... "]" (the
// trimmed text); missing fields are empty. Views into the text.
struct UploadMarker {
  std::string_view id;
  std::string_view mime;
  std::string_view name;
  std::string_view size;
  std::string_view last;  // the preview address, or the failure reason
};
std::optional<UploadMarker> upload_marker(std::string_view text, std::string_view open);

inline constexpr std::string_view kPendingMediaOpen = "[pending-media:";
inline constexpr std::string_view kFailedMediaOpen = "[failed-media:";

// "🎬" video, "🖼" image, "🎤" audio (only when `with_audio`), else "📎".
std::string_view upload_icon(std::string_view mime, bool with_audio);

// Where the call of a line that is still pending stands on this client.
enum class PendingCall : std::uint8_t {
  Ringing,     // neither answered nor ended here
  InProgress,  // this client's connected call
  Over,        // ended here (ENDED_CALL_IDS) before its line was closed
};

// The one-to-one call line without its icon: "{caller} is calling…" (or
// "Incoming call…" / "Incoming video call…" without a caller) while the call
// is neither answered nor ended, "Call in progress…" while it runs here,
// else the call-log wording given the other party's name (a pending line
// of a call that is over reads as ended). The caller is whoever wrote the
// line (the row's sender).
std::string call_line_text(const calls::CallLogRecord& record, std::string_view caller,
                           std::string_view other_party, PendingCall now = PendingCall::Ringing);

// "{starter} has started a group {video }call — {n}/{capacity}", or "A group
// {video }call has started — {n}/{capacity}" without a starter.
std::string group_call_title(const calls::CallLogRecord& record, std::string_view starter,
                             std::uint32_t participants, std::uint32_t capacity);

inline constexpr std::uint32_t kGroupCallCapacity = 16;

}  // namespace tavik::chat_view::message_row
