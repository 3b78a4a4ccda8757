#include "src/ui/archives/archive_cloud/archive_cloud.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "client_store/store_ready.h"
#include "client_store/store_tasks.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_hold.h"
#include "src/ui/archives/archive_id.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives_api/archive_upload_body.h"
#include "src/ui/local_store/last_opened.h"
#include "src/ui/resumable_download/media_byte_cache.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_scope.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/blocking.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::archive_cloud {

namespace {

using archives::ArchiveChat;
using archives::ArchiveEntry;
using archives::ArchiveMessage;
using archives::ArchiveSource;
using archives::CloudArchiveMeta;

auto log() { return veltra::log::logger("archives"); }

// Holds one chat id in an in-flight set (uploads by default) for as long as
// it lives; a task destroyed mid-way lets go of it too.
class InFlight {
 public:
  explicit InFlight(std::string id, std::set<std::string>& set = *ARCHIVE_UPLOADS_IN_FLIGHT)
      : id_(std::move(id)), set_(set) {
    held_ = set_.insert(id_).second;
  }
  ~InFlight() {
    if (held_) set_.erase(id_);
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
  bool held() const { return held_; }

 private:
  std::string id_;
  std::set<std::string>& set_;
  bool held_ = false;
};

// Drops the unsynced entry of an uploaded chat from the list as it is now
// (its body file goes with it).
void remove_uploaded(ArchiveSource source, const std::string& id) {
  auto entries = archives::load_archive_entries(source);
  std::erase_if(entries, [&](const ArchiveEntry& entry) { return entry.id == id && !entry.cloud_synced; });
  archives::save_archive_entries(source, entries);
}

// Whether the list as it is now still holds the chat unsent: a chat the user
// deleted while an earlier upload of the pass waited is not sent.
bool still_unsynced(ArchiveSource source, const std::string& id) {
  return std::ranges::any_of(archives::load_archive_entries(source), [&](const ArchiveEntry& entry) {
    return entry.id == id && !entry.cloud_synced && !entry.too_large_for_cloud;
  });
}

// The service will not take the archive: it stays here, marked, and the
// user hears of it this once.
void mark_too_large(ArchiveSource source, const ArchiveEntry& uploaded) {
  auto entries = archives::load_archive_entries(source);
  bool marked = false;
  for (auto& entry : entries) {
    if (entry.id != uploaded.id || entry.cloud_synced || entry.too_large_for_cloud) continue;
    entry.too_large_for_cloud = true;
    marked = true;
  }
  if (!marked) return;
  archives::save_archive_entries(source, entries);
  log()->info("archive {} is too large for the cloud; kept on this device", uploaded.id);
  toast::show_toast(too_large_for_cloud_text(uploaded.title));
}

// Uploads one chat; on success its descriptor joins the index and the chat
// leaves the local list. The caller holds the chat's id in flight. Nothing
// is sent or stored once the session `asked` ended: the chat was the
// previous account's.
veltra::Task<void> upload_one(ArchiveSource source, ArchiveEntry entry, const identity::SessionScope& asked) {
  auto body = co_await veltra::blocking(
      [folder = archives::archive_body_folder(), entry]() { return upload_body_of(folder, entry); });
  if (!identity::session_scope_holds(asked)) co_return;
  if (!body) {
    log()->warn("archive {} stays on this device: {}", entry.id, body.error());
    co_return;
  }
  auto meta = co_await archives_api::upload_cloud_archive_stream(std::move(*body), entry.id);
  if (!identity::session_scope_holds(asked)) co_return;
  if (!meta) {
    if (archives_api::is_too_large(meta.error())) {
      mark_too_large(source, entry);
    } else {
      log()->info("archive upload failed, kept on this device: {}", meta.error().message());
    }
    co_return;
  }
  archives::index_one_copy(source, *meta);
  remove_uploaded(source, entry.id);
  (*ARCHIVE_UPLOADED_AS)[entry.id] = meta->id;
}

void note_fetch_failed(const std::string& id) {
  ARCHIVE_FETCH_FAILURES.signal().with_mut([id](FetchFailures& failures) { ++failures[id]; });
}

// Where a fetch keeps what has come of an archive until it is whole: in the
// body folder (which a sign-out removes), under a name of its id; a later
// fetch of the same archive continues it.
std::filesystem::path fetch_partial_file(const std::filesystem::path& folder, std::string_view id) {
  archives::BodyChecksum hash;
  hash.add(id);
  return folder / fmt::format("fetch-{:016x}.part", hash.value());
}

void remove_fetch_partial(const std::filesystem::path& partial) {
  std::error_code ignored;
  std::filesystem::remove(partial, ignored);
}

void note_gone_from_cloud(const std::string& id) {
  ARCHIVES_GONE_FROM_CLOUD.signal().with_mut([id](GoneFromCloud& gone) { gone.insert(id); });
  if (ARCHIVE_FETCH_FAILURES.peek().contains(id))
    ARCHIVE_FETCH_FAILURES.signal().with_mut([id](FetchFailures& failures) { failures.erase(id); });
}

// A fetch's progress as its chat view shows it: only once the fetch has run
// for a while (a quick one shows none), and only when its whole percent (or
// whole MiB, the size unknown) moves. Gone when the fetch ends.
class FetchProgressNote {
 public:
  explicit FetchProgressNote(std::string id) : id_(std::move(id)), started_ms_(veltra::monotonic_ms()) {}
  ~FetchProgressNote() { clear(); }
  FetchProgressNote(const FetchProgressNote&) = delete;
  FetchProgressNote& operator=(const FetchProgressNote&) = delete;

  void update(std::uint64_t have, std::uint64_t total) {
    if (veltra::monotonic_ms() - started_ms_ < kFetchProgressAfterMs) return;
    const std::uint64_t step = total > 0 ? have * 100 / total : have >> 20;
    if (shown_ && step == step_) return;
    shown_ = true;
    step_ = step;
    ARCHIVE_FETCH_PROGRESS.signal().with_mut(
        [&](FetchProgressMap& all) { all[id_] = FetchProgress{.have = have, .total = total}; });
  }
  void clear() {
    if (!shown_) return;
    shown_ = false;
    ARCHIVE_FETCH_PROGRESS.signal().with_mut([&](FetchProgressMap& all) { all.erase(id_); });
  }

 private:
  std::string id_;
  std::int64_t started_ms_;
  bool shown_ = false;
  std::uint64_t step_ = 0;
};

// Archives an earlier version stored inline in the list move to body files
// of their own, so the next start no longer reads their messages with the
// store. One that cannot be moved stays inline.
veltra::Task<void> move_inline_bodies(ArchiveSource source) {
  const auto folder = archives::archive_body_folder();
  for (const auto& entry : archives::load_archive_entries(source)) {
    if (!entry.body_file.empty() || entry.inline_body.empty()) continue;
    auto name = co_await veltra::blocking(
        [folder, body = entry.inline_body]() -> std::expected<std::string, std::string> {
          auto messages = archives::decode_archive_body(body);
          if (!messages) return std::unexpected(std::move(messages.error()));
          return archives::write_archive_body(folder, *messages);
        });
    if (!name) {
      log()->warn("archive {} stays inline: {}", entry.id, name.error());
      continue;
    }
    auto entries = archives::load_archive_entries(source);
    bool moved = false;
    for (auto& current : entries) {
      if (current.id != entry.id || !current.body_file.empty() || current.inline_body != entry.inline_body)
        continue;
      current.body_file = *name;
      current.inline_body.clear();
      moved = true;
    }
    if (moved) {
      archives::save_archive_entries(source, entries);
    } else {
      archives::remove_archive_body(folder, *name);  // changed meanwhile
    }
  }
}

// Uploads, one at a time, each chat of the source's list that is not
// cloud_synced, not too_large_for_cloud and not in flight. Whether the
// session `asked` still holds: false stops the caller too.
veltra::Task<bool> upload_unsynced_of(ArchiveSource source, const identity::SessionScope& asked) {
  for (const auto& entry : archives::load_archive_entries(source)) {
    if (entry.cloud_synced || entry.too_large_for_cloud) continue;
    InFlight flight(entry.id);
    if (!flight.held()) continue;  // an import or another pass is sending it
    if (!still_unsynced(source, entry.id)) continue;
    co_await upload_one(source, entry, asked);
    if (!identity::session_scope_holds(asked)) co_return false;
  }
  co_return identity::session_scope_holds(asked);
}

// What a sign-out set aside and the sign-in could not bring back is tried
// again; the user hears once that some of it is still waiting.
void restore_held_of_signed_in() {
  const auto account = identity::signed_in_account_id();
  if (!account) return;
  const archives::HeldRestore restored = archives::restore_held_archives(*account);
  if (restored.still_held > 0 && archives::tell_of_held_archives_once(*account))
    toast::show_toast(held_archives_waiting_text(restored.still_held));
}

// Deletes every cloud copy the row of `archive_id` stands for: the service
// may keep several copies of one upload (a retry kept twice, the same export
// imported on another device or by an earlier version), which the list shows
// as one row, and each left behind would come back at the next start. The
// copies are found in the service's own list; a copy already gone (404)
// counts as deleted. The ids deleted, or the first error (the row stays, and
// the next press deletes what is left).
veltra::Task<std::expected<std::set<std::string, std::less<>>, archives_api::ArchiveApiError>>
delete_every_cloud_copy(std::string archive_id, ArchiveSource source) {
  std::vector<std::string> ids{archive_id};
  const auto index = archives::load_cloud_archive_index(source);
  const auto own = std::ranges::find(index, archive_id, &CloudArchiveMeta::id);
  if (own != index.end()) {
    auto listed = co_await archives_api::list_cloud_archives();
    if (!listed) co_return std::unexpected(std::move(listed.error()));
    ids = archives::cloud_copies_of(*own, *listed);
  }
  std::set<std::string, std::less<>> deleted;
  for (const std::string& id : ids) {
    auto answer = co_await archives_api::delete_cloud_archive_request(id);
    if (!answer && !archives_api::is_not_found(answer.error()))
      co_return std::unexpected(std::move(answer.error()));
    deleted.insert(id);
  }
  co_return deleted;
}

}  // namespace

std::string held_archives_waiting_text(std::size_t count) {
  return count == 1 ? std::string(
                          "An imported chat couldn\u2019t be brought back to this device yet. It is kept "
                          "and tried again at the next start.")
                    : fmt::format(
                          "{} imported chats couldn\u2019t be brought back to this device yet. They are "
                          "kept and tried again at the next start.",
                          count);
}

std::string current_archive_id(std::string_view id) {
  const auto& moved = *ARCHIVE_UPLOADED_AS;
  if (auto found = moved.find(id); found != moved.end()) return found->second;
  return std::string(id);
}

std::int64_t fetch_retry_delay_ms(std::uint32_t failures) {
  constexpr std::int64_t kFirst = 2'000, kLongest = 30'000;
  std::int64_t delay = kFirst;
  for (std::uint32_t i = 1; i < failures && delay < kLongest; ++i) delay *= 2;
  return std::min(delay, kLongest);
}

std::string too_large_for_cloud_text(std::string_view title) {
  return fmt::format("\u201c{}\u201d is too large for Tavik's cloud \u2014 it is kept on this device only.",
                     title);
}

std::expected<std::shared_ptr<archives_api::ArchiveUploadBody>, std::string> upload_body_of(
    const std::filesystem::path& folder, const ArchiveEntry& entry) {
  auto reader = archives::ArchiveBodyReader::open(folder, entry);
  if (!reader) return std::unexpected(std::move(reader.error()));
  return archives_api::ArchiveUploadBody::open(std::move(*reader), entry);
}

veltra::Task<void> upload_new_archives(ArchiveSource source, std::vector<ArchiveEntry> entries) {
  const identity::SessionScope asked = identity::current_session_scope();
  std::vector<std::unique_ptr<InFlight>> held;
  auto stored = archives::load_archive_entries(source);
  for (auto& entry : entries) {
    entry.source = source;
    entry.cloud_synced = false;
    held.push_back(std::make_unique<InFlight>(entry.id));
    stored.push_back(entry);
  }
  archives::save_archive_entries(source, stored);
  // Listed is kept: the list is on the disk before its rows can show, so a
  // program killed right after loses nothing (the bodies were synced as
  // they were written).
  if (app_client_store::store_ready()) {
    if (auto flushed = app_client_store::flush_now(); !flushed)
      log()->warn("the imported archives' list is not on the disk yet: {}", flushed.error().message);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!identity::session_scope_holds(asked)) co_return;
    if (held[i]->held()) co_await upload_one(source, entries[i], asked);
    held[i].reset();
  }
}

veltra::Task<void> list_account_cloud_archives() {
  const identity::SessionScope asked = identity::current_session_scope();
  // What each index held when the list was asked for: of those, an archive
  // the list lacks was deleted meanwhile (on another device) and leaves.
  std::vector<std::shared_ptr<const std::string>> asked_index;
  for (ArchiveSource source : archives::kArchiveSources)
    asked_index.push_back(std::make_shared<const std::string>(archives::stored_cloud_index_bytes(source)));
  auto listed = co_await archives_api::list_cloud_archives();
  if (!listed) {
    log()->info("cloud archive list failed: {}", listed.error().message());
    co_return;
  }
  if (!identity::session_scope_holds(asked)) co_return;  // the previous account's list
  // An index of tens of thousands is megabytes: it is decoded, merged and
  // encoded on the worker pool, the main thread only copies its bytes and
  // stores what came back.
  const auto shared = std::make_shared<const std::vector<CloudArchiveMeta>>(std::move(*listed));
  for (std::size_t i = 0; i < archives::kArchiveSources.size(); ++i) {
    const ArchiveSource source = archives::kArchiveSources[i];
    const auto before = std::make_shared<const std::string>(archives::stored_cloud_index_bytes(source));
    struct Merged {
      std::optional<std::string> bytes;
      std::set<std::string, std::less<>> gone;
    };
    auto merged = co_await veltra::blocking([before, shared, source, was = asked_index[i]] {
      return Merged{archives::index_bytes_with_unknown_cloud_archives(*before, *shared, source),
                    archives::archives_gone_from_cloud(*was, *shared)};
    });
    if (!identity::session_scope_holds(asked)) co_return;
    if (merged.bytes) archives::store_merged_cloud_index(source, *before, std::move(*merged.bytes), *shared);
    if (!merged.gone.empty()) {
      log()->info("{} archives were deleted from the cloud elsewhere", merged.gone.size());
      archives::forget_cloud_archives(source, merged.gone);
    }
  }
}

veltra::Task<void> sync_unsynced_archives() {
  const identity::SessionScope asked = identity::current_session_scope();
  restore_held_of_signed_in();
  std::set<std::string, std::less<>> named;
  for (ArchiveSource source : archives::kArchiveSources) {
    for (auto& entry : archives::load_archive_entries(source)) {
      if (!entry.body_file.empty()) named.insert(std::move(entry.body_file));
    }
  }
  co_await veltra::blocking([folder = archives::archive_body_folder(), named = std::move(named)] {
    archives::remove_unnamed_archive_bodies(folder, named);
  });
  for (ArchiveSource source : archives::kArchiveSources) {
    co_await move_inline_bodies(source);
    if (!identity::session_scope_holds(asked)) co_return;
    if (archives::load_archive_entries(source).empty()) continue;
    if (!co_await upload_unsynced_of(source, asked)) co_return;
    archives::save_archive_entries(source, archives::load_archive_entries(source));
  }
}

veltra::Task<void> upload_unsynced_archives() {
  const identity::SessionScope asked = identity::current_session_scope();
  for (ArchiveSource source : archives::kArchiveSources) {
    if (!co_await upload_unsynced_of(source, asked)) co_return;
  }
}

veltra::Task<void> fetch_cloud_archive(std::string archive_id, ArchiveSource source) {
  InFlight flight(archive_id, *ARCHIVE_FETCHES_IN_FLIGHT);
  if (!flight.held()) co_return;  // another view's fetch of it runs
  const identity::SessionScope asked = identity::current_session_scope();
  const auto folder = archives::archive_body_folder();
  const std::filesystem::path partial = fetch_partial_file(folder, archive_id);
  co_await veltra::blocking([folder] {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
  });
  FetchProgressNote note(archive_id);
  auto fetched = co_await archives_api::download_cloud_archive_json(
      archive_id, partial, [&note](std::uint64_t have, std::uint64_t total) { note.update(have, total); });
  note.clear();
  if (!identity::session_scope_holds(asked)) co_return;
  if (!fetched) {
    log()->info("cloud archive fetch failed: {}", fetched.error().message());
    if (archives_api::is_not_found(fetched.error())) {
      remove_fetch_partial(partial);
      note_gone_from_cloud(archive_id);
    } else {
      note_fetch_failed(archive_id);  // what came stays for the next try
    }
    co_return;
  }
  // The archive may be large: it is read, decoded and its body written off
  // the main thread, which then only adds its entry.
  auto stored = co_await veltra::blocking([folder, partial]() -> std::expected<ArchiveEntry, std::string> {
    auto text = resumable_download::read_whole_file(partial);
    remove_fetch_partial(partial);
    if (!text) return std::unexpected("the fetched archive cannot be read: " + text.error());
    auto chat = archives::archive_chat_from_json(*text);
    std::string().swap(*text);  // the text is let go before the body is written
    if (!chat) return std::unexpected("the archive does not decode: " + chat.error());
    auto entry = archives::store_archive_body(folder, *chat);
    if (!entry) return std::unexpected("its messages cannot be stored: " + entry.error());
    return std::move(*entry);
  });
  if (!identity::session_scope_holds(asked)) {
    if (stored) archives::remove_archive_body(folder, stored->body_file);
    co_return;
  }
  if (!stored) {
    log()->warn("cloud archive fetch: {}", stored.error());
    note_fetch_failed(archive_id);
    co_return;
  }
  stored->id = archive_id;
  stored->source = source;
  stored->cloud_synced = true;
  auto entries = archives::load_archive_entries(source);
  std::erase_if(entries, [&](const ArchiveEntry& kept) { return kept.id == archive_id; });
  entries.push_back(std::move(*stored));
  archives::save_archive_entries(source, entries);
  local_store::mark_chat_opened(archives::archive_chat_id(archive_id));
  if (ARCHIVE_FETCH_FAILURES.peek().contains(archive_id))
    ARCHIVE_FETCH_FAILURES.signal().with_mut(
        [archive_id](FetchFailures& failures) { failures.erase(archive_id); });
}

bool start_cloud_archive_fetch(std::string archive_id, ArchiveSource source) {
  if (ARCHIVE_FETCHES_IN_FLIGHT->contains(archive_id)) return false;
  identity::spawn_for_session(fetch_cloud_archive(std::move(archive_id), source));
  return true;
}

veltra::Task<void> delete_cloud_archive(std::string archive_id, ArchiveSource source,
                                        veltra::Signal<std::optional<ArchiveDeleteTarget>> target,
                                        veltra::Signal<std::optional<std::string>> error,
                                        veltra::Signal<std::uint64_t> refresh) {
  auto deleted = co_await delete_every_cloud_copy(archive_id, source);
  if (!deleted) {
    error.set(deleted.error().message());
    co_return;
  }
  archives::forget_cloud_archives(source, *deleted);
  for (const std::string& id : *deleted)
    remove_fetch_partial(fetch_partial_file(archives::archive_body_folder(), id));
  target.set(std::nullopt);
  error.set(std::nullopt);
  refresh.set(refresh.peek() + 1);
}

}  // namespace tavik::archive_cloud
