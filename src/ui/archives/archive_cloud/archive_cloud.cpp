#include "src/ui/archives/archive_cloud/archive_cloud.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "src/ui/archives/archive_id.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/local_store/last_opened.h"
#include "veltra/logging.h"

namespace tavik::archive_cloud {

namespace {

using archives::ArchiveChat;
using archives::ArchiveSource;

auto log() { return veltra::log::logger("archives"); }

// Holds one chat id in the in-flight set for as long as it lives; a task
// destroyed mid-upload lets go of it too.
class InFlight {
 public:
  explicit InFlight(std::string id) : id_(std::move(id)) {
    held_ = ARCHIVE_UPLOADS_IN_FLIGHT->insert(id_).second;
  }
  ~InFlight() {
    if (held_) ARCHIVE_UPLOADS_IN_FLIGHT->erase(id_);
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
  bool held() const { return held_; }

 private:
  std::string id_;
  bool held_ = false;
};

// Drops the unsynced entry of an uploaded chat from the list as it is now.
void remove_uploaded(ArchiveSource source, const std::string& id) {
  auto chats = archives::load_archive_chats(source);
  std::erase_if(chats, [&](const ArchiveChat& chat) { return chat.id == id && !chat.cloud_synced; });
  archives::save_archive_chats(source, chats);
}

// Whether the list as it is now still holds the chat unsent: a chat the user
// deleted while an earlier upload of the pass waited is not sent.
bool still_unsynced(ArchiveSource source, const std::string& id) {
  return std::ranges::any_of(archives::load_archive_chats(source),
                             [&](const ArchiveChat& chat) { return chat.id == id && !chat.cloud_synced; });
}

// Uploads one chat; on success its descriptor joins the index and the chat
// leaves the local list. The caller holds the chat's id in flight.
veltra::Task<void> upload_one(ArchiveSource source, const ArchiveChat& chat) {
  auto upload = upload_of(chat);
  if (!upload) {
    log()->warn("archive {} stays on this device: it cannot be written as JSON", chat.id);
    co_return;
  }
  auto meta = co_await archives_api::upload_cloud_archive(std::move(*upload));
  if (!meta) {
    log()->info("archive upload failed, kept on this device: {}", meta.error().message());
    co_return;
  }
  archives::upsert_cloud_archive_index(source, *meta);
  remove_uploaded(source, chat.id);
}

}  // namespace

std::optional<archives_api::ArchiveUpload> upload_of(const ArchiveChat& chat) {
  auto json = archives::archive_chat_to_json(chat);
  if (!json) return std::nullopt;
  std::set<std::string_view> senders;
  for (const auto& message : chat.messages) senders.insert(message.sender);
  return archives_api::ArchiveUpload{.source = std::string(archives::source_key_word(chat.source)),
                                     .display_name = chat.title,
                                     .participant_count = static_cast<std::uint32_t>(senders.size()),
                                     .message_count = static_cast<std::uint32_t>(chat.messages.size()),
                                     .archive_json = std::move(*json)};
}

veltra::Task<void> upload_new_archives(ArchiveSource source, std::vector<ArchiveChat> chats) {
  std::vector<std::unique_ptr<InFlight>> held;
  auto stored = archives::load_archive_chats(source);
  for (auto& chat : chats) {
    chat.source = source;
    chat.cloud_synced = false;
    held.push_back(std::make_unique<InFlight>(chat.id));
    stored.push_back(chat);
  }
  archives::save_archive_chats(source, stored);
  for (std::size_t i = 0; i < chats.size(); ++i) {
    if (held[i]->held()) co_await upload_one(source, chats[i]);
    held[i].reset();
  }
}

veltra::Task<void> sync_unsynced_archives() {
  for (ArchiveSource source : archives::kArchiveSources) {
    const auto chats = archives::load_archive_chats(source);
    if (chats.empty()) continue;
    for (const auto& chat : chats) {
      if (chat.cloud_synced) continue;
      InFlight flight(chat.id);
      if (!flight.held()) continue;  // an import is sending it
      if (!still_unsynced(source, chat.id)) continue;
      co_await upload_one(source, chat);
    }
    archives::save_archive_chats(source, archives::load_archive_chats(source));
  }
}

veltra::Task<void> fetch_cloud_archive(std::string archive_id, ArchiveSource source,
                                       veltra::Signal<std::uint64_t> refresh) {
  auto body = co_await archives_api::fetch_cloud_archive_json(archive_id);
  if (!body) {
    log()->info("cloud archive fetch failed: {}", body.error().message());
    co_return;
  }
  auto chat = archives::archive_chat_from_json(*body);
  if (!chat) {
    log()->warn("cloud archive fetch: the archive does not decode: {}", chat.error());
    co_return;
  }
  chat->id = archive_id;
  chat->source = source;
  chat->cloud_synced = true;
  auto chats = archives::load_archive_chats(source);
  std::erase_if(chats, [&](const ArchiveChat& kept) { return kept.id == archive_id; });
  chats.push_back(std::move(*chat));
  archives::save_archive_chats(source, chats);
  local_store::mark_chat_opened(archives::archive_chat_id(archive_id));
  refresh.set(refresh.peek() + 1);
}

veltra::Task<void> delete_cloud_archive(std::string archive_id, ArchiveSource source,
                                        veltra::Signal<std::optional<ArchiveDeleteTarget>> target,
                                        veltra::Signal<std::optional<std::string>> error,
                                        veltra::Signal<std::uint64_t> refresh) {
  auto deleted = co_await archives_api::delete_cloud_archive_request(archive_id);
  if (!deleted) {
    error.set(deleted.error().message());
    co_return;
  }
  auto index = archives::load_cloud_archive_index(source);
  std::erase_if(index, [&](const archives::CloudArchiveMeta& meta) { return meta.id == archive_id; });
  archives::save_cloud_archive_index(source, index);
  // A copy fetched for the chat view would otherwise stay as a local archive
  // of a cloud archive that no longer exists.
  auto chats = archives::load_archive_chats(source);
  if (std::erase_if(chats, [&](const ArchiveChat& chat) { return chat.id == archive_id; }) > 0) {
    archives::save_archive_chats(source, chats);
  }
  target.set(std::nullopt);
  error.set(std::nullopt);
  refresh.set(refresh.peek() + 1);
}

}  // namespace tavik::archive_cloud
