/*
 * Builds a chat from a parser's results, with its id and import time taken from the caller's
 * clock.
 */
#include "src/ui/archives/archive_parsers/import_clock.h"

namespace tavik::archives {

ArchiveChat new_archive_chat(ArchiveSource source, std::string_view id_title, std::string title,
                             std::string_view chosen_sender, const ImportClock& clock,
                             std::vector<ArchiveMessage> messages) {
  ArchiveChat chat;
  // `make_id` must be set: calling an empty std::function throws.
  chat.id = clock.make_id(id_title);
  chat.source = source;
  chat.title = std::move(title);
  chat.current_user = chosen_sender;
  chat.imported_at = clock.imported_at;
  chat.messages = std::move(messages);
  return chat;
}

}  // namespace tavik::archives
