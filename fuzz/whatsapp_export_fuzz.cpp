// Arbitrary text read as a WhatsApp transcript, as the import hands it over
// (decoded as UTF-8, bad bytes replaced). Besides not crashing: ids count
// 1..n, senders come sorted and distinct, labels are the times', the chat
// survives both encodings, and a second read gives the same, and so does a read through a sink.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/archive_chat_checks.h"
#include "src/models/utf8.h"
#include "src/ui/archives/archive_parsers/whatsapp_export.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = models::repaired_utf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto clock = fuzz::fixed_import_clock();

  auto chat = archives::import_whatsapp_export(text, "Ann", "Chat", clock);
  if (chat) {
    fuzz::check_counted_ids(*chat);
    for (const archives::ArchiveMessage& m : chat->messages) {
      fuzz::check(!m.reply_to_id && (!m.is_system || m.sender == "System"));
    }
    fuzz::check_chats({*chat}, archives::ArchiveSource::WhatsApp);
  }
  fuzz::check(archives::import_whatsapp_export(text, "Ann", "Chat", clock) == chat);
  // Streamed through a sink, as the import writes its body, the same messages.
  std::vector<archives::ArchiveMessage> streamed;
  const archives::MessageSink sink = [&](const archives::ArchiveMessageView& m) {
    streamed.push_back(m.to_message());
  };
  fuzz::check(archives::import_whatsapp_export(text, "Ann", "Chat", clock, sink).has_value() ==
              chat.has_value());
  fuzz::check(!chat || streamed == chat->messages);

  const auto senders = archives::collect_whatsapp_senders(text);
  fuzz::check_sorted_distinct(senders);
  fuzz::check(senders == archives::collect_whatsapp_senders(text));
  // Every sender offered wrote a message.
  for (const std::string& sender : senders) {
    fuzz::check(chat && std::any_of(chat->messages.begin(), chat->messages.end(),
                                    [&](const archives::ArchiveMessage& m) { return m.sender == sender; }));
  }
  return 0;
}
