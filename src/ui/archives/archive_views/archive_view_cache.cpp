#include "src/ui/archives/archive_views/archive_view_cache.h"

#include <malloc.h>

#include <unordered_set>
#include <utility>

#include <fmt/format.h>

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
  std::call_once(folded_once_, [this] { folded_ = fold_archive_texts(chat_); });
  return folded_;
}

FoldedTexts fold_archive_texts(const ArchiveChat& chat) {
  FoldedTexts texts;
  std::size_t size = 0;
  for (const auto& message : chat.messages) size += message.body.size() + message.sender.size();
  // Lower case is most often the same length; a longer text only grows the buffer.
  texts.text.reserve(size);
  texts.starts.reserve(2 * chat.messages.size() + 1);
  for (const auto& message : chat.messages) {
    models::append_fold_case(texts.text, message.body);
    texts.starts.push_back(texts.text.size());
    models::append_fold_case(texts.text, message.sender);
    texts.starts.push_back(texts.text.size());
  }
  return texts;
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
    // A body cut at a message's end, or zeroed, may still decode: its
    // entry's count tells it apart.
    if (decoded && !entry.body_file.empty() && decoded->size() != entry.message_count)
      decoded = std::unexpected(
          fmt::format("{} messages where {} were written", decoded->size(), entry.message_count));
    const bool damaged = !decoded;
    if (decoded) {
      messages = std::move(*decoded);
    } else {
      veltra::log::logger("archives")->warn("archive {} is damaged: {}", entry.id, decoded.error());
    }
    std::shared_ptr<const LoadedArchive> archive(
        new LoadedArchive(archives::chat_of(entry, std::move(messages)), damaged), given_back);
    // The search's texts are made meanwhile, so the first key does not wait
    // for them (a second or so for a million messages).
    veltra::run_on_pool([archive] { archive->folded(); });
    return archive;
  });
}

}  // namespace tavik::archive_views
