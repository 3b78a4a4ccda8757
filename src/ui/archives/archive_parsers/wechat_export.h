#pragma once
// WeChat transcripts as outside extractors write them: one message per line,
// "[" date "]", the sender, a colon and the text; other lines continue the
// message above. Every message is plain text: no system lines, labels or
// replies.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_parsers/transcript.h"
#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

struct WeChatLine {
  std::string_view date;    // between "[" and the first "]"
  std::string_view sender;  // before the first ":" (a plain colon), trimmed
  std::string_view body;    // after it, leading white space removed
};

// None unless the line, leading white space removed, starts with "[", holds
// a "]" and after it a ":".
std::optional<WeChatLine> split_wechat_line(std::string_view line);

// The date text trimmed, every "T" made a space, read as "%Y-%m-%d %H:%M:%S"
// or "%Y-%m-%d %H:%M"; Unix seconds, UTC.
std::optional<std::int64_t> parse_wechat_date(std::string_view date);

inline constexpr std::string_view kWeChatUnknownDate = "Unknown date";
inline constexpr std::string_view kWeChatNoMessages =
    "Couldn't read this as a WeChat export. Make sure each line starts with [YYYY-MM-DD HH:MM] sender: body.";

// The transcript's messages as compact records pointing into `text` (an
// unread date has the label kWeChatUnknownDate), or kWeChatNoMessages.
std::expected<Transcript, std::string> read_wechat_transcript(std::string_view text);

// One chat whose id is always made from "WeChat chat", titled `archive_name`
// unless it is blank; or kWeChatNoMessages.
std::expected<ArchiveChat, std::string> import_wechat_export(std::string_view text,
                                                             std::string_view chosen_sender,
                                                             std::string_view archive_name,
                                                             const ImportClock& clock,
                                                             const MessageSink& sink = {});

// The non-empty senders of the message lines, distinct, in byte order.
// The same senders as offered to the user (import_clock.h).
OfferedSenders offer_wechat_senders(std::string_view text, std::size_t limit);
std::vector<std::string> collect_wechat_senders(std::string_view text);

}  // namespace tavik::archives
