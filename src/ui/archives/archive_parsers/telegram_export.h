#pragma once
// Telegram Desktop's machine-readable export, result.json: one chat ("Export
// chat history") or the whole account (a "chats" object with a "list"). The
// text is read as a stream: each message becomes an archive message as soon
// as it is read, so a large export costs about what its archive costs.
//
// Every field is optional and null means absent; unknown keys are skipped.
// The read fails on malformed JSON, a field given twice, a field of the
// wrong type, an id out of u32 (fractions and exponents included) and a
// "text" that is neither a string nor an array of strings and objects with a
// string "text".

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

// One message of the export; `text` is the "text" field with its parts
// joined (absent when the export gives none).
struct TgMessage {
  std::uint32_t id = 0;
  std::optional<std::string> type;
  std::optional<std::string> date;
  std::optional<std::string> date_unixtime;
  std::optional<std::string> from;
  std::optional<std::string> actor;
  std::optional<std::string> text;
  std::optional<std::string> photo;
  std::optional<std::string> file;
  std::optional<std::string> sticker_emoji;
  std::optional<std::string> media_type;
  std::optional<std::string> action;
  std::optional<std::uint32_t> reply_to_message_id;
};

// The archive message of one export message.
ArchiveMessage telegram_message_to_archive(const TgMessage& message);
std::vector<ArchiveMessage> telegram_messages_to_archive(const std::vector<TgMessage>& messages);

inline constexpr std::string_view kTelegramReadFailure = "Couldn't read Telegram JSON: ";
inline constexpr std::string_view kTelegramNoChats =
    "No chats found in the Telegram JSON. Make sure you uploaded `result.json` from Telegram Desktop's "
    "Export "
    "Telegram Data.";

// One archive per chat that has messages, in export order; or kTelegramReadFailure
// followed by what failed and where, or kTelegramNoChats.
std::expected<std::vector<ArchiveChat>, std::string> import_telegram_export(std::string_view text,
                                                                            std::string_view chosen_sender,
                                                                            const ImportClock& clock);

// The non-empty "from" names of the messages that would be imported,
// distinct, in byte order; empty when the export does not read.
// The same senders as offered to the user (import_clock.h).
OfferedSenders offer_telegram_senders(std::string_view text, std::size_t limit);
std::vector<std::string> collect_telegram_senders(std::string_view text);

}  // namespace tavik::archives
