#include "src/ui/archives/archive_views/archive_view_cache.h"

#include <array>
#include <optional>
#include <utility>

#include "client_store/key_subscribers.h"
#include "client_store/typed_access.h"
#include "src/models/fold_case.h"
#include "src/ui/archives/archive_store.h"
#include "veltra/vdom/global_state.h"

namespace tavik::archive_views {

namespace {

using archives::ArchiveChat;
using archives::ArchiveSource;

struct Kept {
  // Made before the bytes are read, so a write after the read counts.
  std::optional<app_client_store::KeySubscription> written;
  std::size_t byte_size = 0;
  std::shared_ptr<const ArchiveSourceView> view;
};

veltra::GlobalState<std::array<Kept, archives::kArchiveSources.size()>> KEPT;

std::size_t stored_size(std::string_view key) {
  const std::string* bytes = app_client_store::stored_bytes(key);
  return bytes ? bytes->size() : 0;
}

}  // namespace

const ArchiveChat* ArchiveSourceView::find(std::string_view id) const {
  for (const ArchiveChat& chat : chats_) {
    if (chat.id == id) return &chat;
  }
  return nullptr;
}

const ReplyIndex& ArchiveSourceView::replies(const ArchiveChat& chat) const {
  auto found = replies_.find(&chat);
  if (found == replies_.end()) found = replies_.emplace(&chat, build_reply_index(chat)).first;
  return found->second;
}

const FoldedTexts& ArchiveSourceView::folded(const ArchiveChat& chat) const {
  auto found = folded_.find(&chat);
  if (found != folded_.end()) return found->second;
  FoldedTexts texts;
  texts.bodies.reserve(chat.messages.size());
  texts.senders.reserve(chat.messages.size());
  for (const auto& message : chat.messages) {
    texts.bodies.push_back(models::fold_case(message.body));
    texts.senders.push_back(models::fold_case(message.sender));
  }
  return folded_.emplace(&chat, std::move(texts)).first->second;
}

ReplyIndex build_reply_index(const ArchiveChat& chat) {
  ReplyIndex index;
  index.reserve(chat.messages.size());
  for (const auto& message : chat.messages) index.insert_or_assign(message.id, &message);
  return index;
}

std::shared_ptr<const ArchiveSourceView> archive_source_view(ArchiveSource source) {
  const std::string key = archives::archive_list_key(source);
  Kept& kept = (*KEPT)[static_cast<std::size_t>(source)];
  if (kept.view && !kept.written->written() && kept.byte_size == stored_size(key)) return kept.view;
  kept.written.emplace(app_client_store::subscribe_key(key));
  kept.view = std::make_shared<const ArchiveSourceView>(archives::load_archive_chats(source));
  kept.byte_size = stored_size(key);
  return kept.view;
}

}  // namespace tavik::archive_views
