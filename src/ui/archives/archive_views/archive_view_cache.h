#pragma once
// What the archive views derive from a source's stored list, kept between
// renders: the decoded chats and, per chat on first use, the reply index and
// the lower-cased bodies and senders the search scans. Everything kept for a
// source is dropped as soon as its list key is written (the store's key
// subscription) or its stored bytes change size, so a view still reads the
// store as it is on every render; it only skips decoding bytes it already
// decoded. Per account: sign-out drops it all. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/ui/archives/archive_records.h"

namespace tavik::archive_views {

// The sender and body a reply quote shows. When ids repeat, the later
// message wins.
using ReplyIndex = std::unordered_map<std::uint32_t, const archives::ArchiveMessage*>;

// The search's view of a chat: one entry per message, in stored order.
struct FoldedTexts {
  std::vector<std::string> bodies;
  std::vector<std::string> senders;
};

// One decoded list; a holder keeps it (and what it points into) alive while
// it renders, even when the key is written meanwhile.
class ArchiveSourceView {
 public:
  explicit ArchiveSourceView(std::vector<archives::ArchiveChat> chats) : chats_(std::move(chats)) {}
  ArchiveSourceView(const ArchiveSourceView&) = delete;
  ArchiveSourceView& operator=(const ArchiveSourceView&) = delete;

  const std::vector<archives::ArchiveChat>& chats() const { return chats_; }
  // The first chat with the id, or null.
  const archives::ArchiveChat* find(std::string_view id) const;
  // Built on first use for the chat (one of chats()).
  const ReplyIndex& replies(const archives::ArchiveChat& chat) const;
  const FoldedTexts& folded(const archives::ArchiveChat& chat) const;

 private:
  std::vector<archives::ArchiveChat> chats_;
  mutable std::unordered_map<const archives::ArchiveChat*, ReplyIndex> replies_;
  mutable std::unordered_map<const archives::ArchiveChat*, FoldedTexts> folded_;
};

// The source's stored list as load_archive_chats reads it, decoded once per
// write of its key.
std::shared_ptr<const ArchiveSourceView> archive_source_view(archives::ArchiveSource source);

// Every message id mapped to its message; the later of repeated ids wins.
ReplyIndex build_reply_index(const archives::ArchiveChat& chat);

}  // namespace tavik::archive_views
