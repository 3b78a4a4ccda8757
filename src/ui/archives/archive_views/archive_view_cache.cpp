#include "src/ui/archives/archive_views/archive_view_cache.h"

#include <malloc.h>

#include <unordered_set>
#include <utility>

#include "src/models/fold_case.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_store.h"
#include "veltra/blocking.h"
#include "veltra/logging.h"

namespace tavik::archive_views {

using archives::ArchiveChat;

const ReplyIndex& LoadedArchive::replies() const {
  if (!replies_) replies_ = std::make_unique<ReplyIndex>(build_reply_index(chat_));
  return *replies_;
}

const FoldedTexts& LoadedArchive::folded() const {
  if (folded_) return *folded_;
  auto texts = std::make_unique<FoldedTexts>();
  texts->bodies.reserve(chat_.messages.size());
  texts->senders.reserve(chat_.messages.size());
  for (const auto& message : chat_.messages) {
    texts->bodies.push_back(models::fold_case(message.body));
    texts->senders.push_back(models::fold_case(message.sender));
  }
  folded_ = std::move(texts);
  return *folded_;
}

ReplyIndex build_reply_index(const ArchiveChat& chat) {
  std::unordered_set<std::uint32_t> replied;
  for (const auto& message : chat.messages) {
    if (message.reply_to_id) replied.insert(*message.reply_to_id);
  }
  ReplyIndex index;
  if (replied.empty()) return index;
  index.reserve(replied.size());
  for (const auto& message : chat.messages) {
    if (replied.contains(message.id)) index.insert_or_assign(message.id, &message);
  }
  return index;
}

namespace {

// Past this many messages a closed archive's memory is handed back to the
// system: the allocator keeps what a large chat freed for the program
// otherwise (hundreds of MiB after a million messages).
constexpr std::size_t kTrimAfterMessages = 50'000;

void given_back(const LoadedArchive* archive) {
  const bool large = archive->chat().messages.size() >= kTrimAfterMessages;
  delete archive;
  if (large) veltra::run_on_pool([] { ::malloc_trim(0); });
}

}  // namespace

veltra::Task<std::shared_ptr<const LoadedArchive>> load_archive(archives::ArchiveSource source,
                                                                std::string id) {
  std::optional<archives::ArchiveEntry> found;
  for (auto& entry : archives::load_archive_entries(source)) {
    if (entry.id == id) {
      found = std::move(entry);
      break;
    }
  }
  if (!found) co_return nullptr;
  co_return co_await veltra::blocking([folder = archives::archive_body_folder(),
                                       entry = std::move(*found)]() -> std::shared_ptr<const LoadedArchive> {
    std::vector<archives::ArchiveMessage> messages;
    auto bytes = archives::read_archive_body(folder, entry);
    auto decoded = bytes ? archives::decode_archive_body(*bytes)
                         : std::expected<std::vector<archives::ArchiveMessage>, std::string>(
                               std::unexpected(bytes.error()));
    if (decoded) {
      messages = std::move(*decoded);
    } else {
      veltra::log::logger("archives")->warn("archive {} shows no messages: {}", entry.id, decoded.error());
    }
    return std::shared_ptr<const LoadedArchive>(
        new LoadedArchive(archives::chat_of(entry, std::move(messages))), given_back);
  });
}

}  // namespace tavik::archive_views
