#pragma once
// WhatsApp's "Export Chat" transcript (the _chat.txt of an iPhone .zip, or an
// Android .txt): one message per header line, a date in the phone's own
// format, the sender, ": " and the text; lines that are no header continue
// the message above. Only text is read: attachments keep their marker in the
// body and get a label.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_parsers/transcript.h"
#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

struct WhatsAppHeader {
  std::string_view date;  // as written, not trimmed
  std::string_view rest;  // sender, ": " and text, or a system line
};

// iPhone: leading left-to-right marks, "[" date "]", then the rest with its
// leading white space removed. Android: the date, " - ", the rest untouched.
// None for any other line.
std::optional<WhatsAppHeader> split_whatsapp_header(std::string_view line);

enum class WhatsAppDateOrder { DayFirst, MonthFirst };

// The table's formats ("%d/%m/%Y, %H:%M", …) in the order they are tried.
const std::array<std::string_view, 8>& whatsapp_date_formats(WhatsAppDateOrder order);

// The first format of the table that reads the whole date; Unix seconds, UTC.
std::optional<std::int64_t> parse_whatsapp_date(std::string_view date, WhatsAppDateOrder order);

// The table of the transcript: the first header whose date (marks removed,
// trimmed) reads in exactly one table decides; day-first otherwise.
WhatsAppDateOrder choose_whatsapp_date_order(std::string_view text);

// The attachment marker in a message text, if any, and its label.
MediaMark whatsapp_media_mark(std::string_view text);
std::optional<std::string> whatsapp_media_label(std::string_view text);

inline constexpr std::string_view kWhatsAppNoMessages =
    "No parseable messages found. Make sure you uploaded the `_chat.txt` from WhatsApp's Export Chat output.";

// The transcript's messages as compact records pointing into `text`, or
// kWhatsAppNoMessages (kTranscriptTooLarge beyond kMaxTranscriptBytes).
std::expected<Transcript, std::string> read_whatsapp_transcript(std::string_view text);

// One chat titled `archive_name` exactly as given, or kWhatsAppNoMessages.
// With a sink the messages go there one at a time instead.
std::expected<ArchiveChat, std::string> import_whatsapp_export(std::string_view text,
                                                               std::string_view chosen_sender,
                                                               std::string_view archive_name,
                                                               const ImportClock& clock,
                                                               const MessageSink& sink = {});

// The senders to offer as "me": the trimmed names before the first ": " of
// header lines, without empty ones or ones holding a left-to-right mark;
// distinct, in byte order.
// The same senders as offered to the user (import_clock.h).
OfferedSenders offer_whatsapp_senders(std::string_view text, std::size_t limit);
std::vector<std::string> collect_whatsapp_senders(std::string_view text);

}  // namespace tavik::archives
