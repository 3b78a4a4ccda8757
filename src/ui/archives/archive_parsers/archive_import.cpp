/*
 * Routes an export to a parser by its source and gives the results one shape. Importing returns a
 * list of chats whichever parser ran, or the parser's error text as it came; the sender calls
 * return names, with a total when a limit applies. No state is kept between calls.
 */
#include "src/ui/archives/archive_parsers/archive_import.h"

#include <limits>

#include "src/ui/archives/archive_parsers/telegram_export.h"
#include "src/ui/archives/archive_parsers/wechat_export.h"
#include "src/ui/archives/archive_parsers/whatsapp_export.h"

namespace tavik::archives {

namespace {

// Fits a one-chat parser's result to the list type. Chat and error are moved, so a long message
// list is not copied.
std::expected<std::vector<ArchiveChat>, std::string> one_chat(std::expected<ArchiveChat, std::string> chat) {
  if (!chat) return std::unexpected(std::move(chat.error()));
  std::vector<ArchiveChat> chats;
  chats.push_back(std::move(*chat));
  return chats;
}

}  // namespace

std::expected<std::vector<ArchiveChat>, std::string> import_archive(ArchiveSource source,
                                                                    std::string_view text,
                                                                    std::string_view chosen_sender,
                                                                    std::string_view archive_name,
                                                                    const ImportClock& clock) {
  switch (source) {
    case ArchiveSource::WhatsApp:
      return one_chat(import_whatsapp_export(text, chosen_sender, archive_name, clock));
    case ArchiveSource::Telegram:
      return import_telegram_export(text, chosen_sender, clock);
    case ArchiveSource::WeChat:
      return one_chat(import_wechat_export(text, chosen_sender, archive_name, clock));
  }
  // Reached when `source` holds a value that none of the cases names, such as one cast from an
  // integer.
  return std::unexpected(std::string("unknown archive source"));
}

std::vector<std::string> collect_archive_senders(ArchiveSource source, std::string_view text) {
  // The largest size_t as limit means the number of senders can never exceed it, so no name is
  // cut.
  return offer_archive_senders(source, text, std::numeric_limits<std::size_t>::max()).names;
}

OfferedSenders offer_archive_senders(ArchiveSource source, std::string_view text, std::size_t limit) {
  switch (source) {
    case ArchiveSource::WhatsApp:
      return offer_whatsapp_senders(text, limit);
    case ArchiveSource::Telegram:
      return offer_telegram_senders(text, limit);
    case ArchiveSource::WeChat:
      return offer_wechat_senders(text, limit);
  }
  return {};
}

}  // namespace tavik::archives
