#pragma once
// One archive loaded for its chat view: the chat with its messages, read
// from its body file on the worker pool, and what the view derives from it
// on first use (the reply index, the lower-cased bodies and senders the
// search scans). The view holds it while it is open and drops it when it
// closes: nothing of an archive stays in memory without its view. Main
// thread only, but for the load's read and decode and `folded()`, which
// the search calls on the worker pool.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/ui/archives/archive_records.h"
#include "veltra/task.h"

namespace tavik::archive_views {

// The sender and body a reply quote shows. When ids repeat, the later
// message wins.
using ReplyIndex = std::unordered_map<std::uint32_t, const archives::ArchiveMessage*>;

// The search's view of a chat: every message's body and sender lower-cased
// (models::fold_case), one after the other in one buffer, in stored order.
// Message i's body is text[starts[2i], starts[2i+1]) and its sender
// text[starts[2i+1], starts[2i+2]); nothing separates them, so a match
// must lie within one of the two.
struct FoldedTexts {
  std::string text;
  std::vector<std::size_t> starts{0};

  std::size_t size() const { return starts.size() / 2; }
  std::string_view body(std::size_t i) const { return part(2 * i); }
  std::string_view sender(std::size_t i) const { return part(2 * i + 1); }

 private:
  std::string_view part(std::size_t k) const {
    return std::string_view(text).substr(starts[k], starts[k + 1] - starts[k]);
  }
};

// The chat's texts as the search reads them: one pass, linear in the text.
FoldedTexts fold_archive_texts(const archives::ArchiveChat& chat);

class LoadedArchive {
 public:
  explicit LoadedArchive(archives::ArchiveChat chat, bool damaged = false)
      : chat_(std::move(chat)), damaged_(damaged) {}
  LoadedArchive(const LoadedArchive&) = delete;
  LoadedArchive& operator=(const LoadedArchive&) = delete;

  const archives::ArchiveChat& chat() const { return chat_; }
  // Its body failed its check: the chat holds no message.
  bool damaged() const { return damaged_; }
  // Built on first use. `folded()` may be called from any thread (the
  // search's jobs on the worker pool): the first caller builds it, the
  // others wait for it.
  const ReplyIndex& replies() const;
  const FoldedTexts& folded() const;

 private:
  archives::ArchiveChat chat_;
  bool damaged_ = false;
  mutable std::unique_ptr<ReplyIndex> replies_;
  mutable std::once_flag folded_once_;
  mutable FoldedTexts folded_;
};

// The archive with this id of the source's stored list, its messages read
// and decoded on the worker pool; null when the list holds no such archive
// (it may be in the cloud). A body that fails its check (read_archive_body),
// does not decode or holds another number of messages than its entry counts
// loads as damaged, with no messages.
// Its folded texts are made on the worker pool as soon as it is loaded.
// When the last holder of a large archive lets go, the allocator is trimmed
// on the worker pool, so what the view held goes back to the system.
veltra::Task<std::shared_ptr<const LoadedArchive>> load_archive(archives::ArchiveSource source,
                                                                std::string id);

// The id of every message that a message of the chat replies to, mapped to
// that message (the later of repeated ids wins); the others are never looked
// up, so a chat without replies costs no index.
ReplyIndex build_reply_index(const archives::ArchiveChat& chat);

}  // namespace tavik::archive_views
