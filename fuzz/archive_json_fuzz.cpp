// Arbitrary input read as an archive chat and as a cloud descriptor in their
// JSON forms, and as the stored list of chats and the stored cloud index.
// Besides not crashing: whatever reads writes back to a form that reads as
// the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"

namespace {

using namespace tavik::archives;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (auto chat = archive_chat_from_json(input)) {
    // Texts read from JSON are UTF-8, so writing cannot fail.
    auto written = archive_chat_to_json(*chat);
    check(written.has_value());
    auto again = archive_chat_from_json(*written);
    check(again.has_value() && *again == *chat);
  }
  if (auto meta = cloud_archive_meta_from_json(input)) {
    auto again = cloud_archive_meta_from_json(cloud_archive_meta_to_json(*meta));
    check(again.has_value() && *again == *meta);
  }
  if (auto chats = decode_archive_chats(input, ArchiveSource::WeChat)) {
    auto again = decode_archive_chats(encode_archive_chats(*chats), ArchiveSource::WeChat);
    check(again.has_value() && *again == *chats);
  }
  if (auto index = decode_cloud_archive_index(input)) {
    auto again = decode_cloud_archive_index(encode_cloud_archive_index(*index));
    check(again.has_value() && *again == *index);
  }
  return 0;
}
