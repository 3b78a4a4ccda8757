// Arbitrary bytes read as Telegram's result.json. Besides not crashing: a
// refusal names the reason, every chat has messages and survives both
// encodings, labels are the times', senders come sorted and distinct (and
// none when the import cannot read the file), and a second read gives the
// same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/archive_chat_checks.h"
#include "src/ui/archives/archive_parsers/telegram_export.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto clock = fuzz::fixed_import_clock();

  auto chats = archives::import_telegram_export(text, "Ann", clock);
  if (chats) {
    fuzz::check(!chats->empty());
    fuzz::check_chats(*chats, archives::ArchiveSource::Telegram);
  } else {
    fuzz::check(chats.error().starts_with(archives::kTelegramReadFailure) ||
                chats.error() == archives::kTelegramNoChats);
  }
  fuzz::check(archives::import_telegram_export(text, "Ann", clock) == chats);

  const auto senders = archives::collect_telegram_senders(text);
  fuzz::check_sorted_distinct(senders);
  fuzz::check(senders == archives::collect_telegram_senders(text));
  if (!chats && chats.error() != archives::kTelegramNoChats) fuzz::check(senders.empty());
  return 0;
}
