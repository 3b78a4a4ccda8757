#pragma once
// Imported archives and their cloud copies: the two upload tasks, the fetch
// of a cloud archive for its chat view and the delete from the list view.
//
// An imported chat is never lost: it is in the source's local list
// (cloud_synced false) until its upload succeeded, and then in the source's
// cloud index. Each write re-reads the list first and changes only the
// entries the task owns, so an import, a local delete or a fetched copy made
// while a sync waits on the network survives the sync's write. The ids being
// uploaded are held in ARCHIVE_UPLOADS_IN_FLIGHT so that an import and a sync
// never upload one chat twice. A task destroyed mid-way leaves every chat it
// did not upload in the local list. Main thread only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/ui/archives/archive_records.h"
#include "src/ui/archives_api/archive_requests.h"
#include "veltra/task.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/signal.h"

namespace tavik::archive_cloud {

// Ids of the chats an upload task is sending now.
inline veltra::GlobalState<std::set<std::string>> ARCHIVE_UPLOADS_IN_FLIGHT;

// What an upload sends for a chat: its key word, title, counts and JSON
// form. The participants are the distinct senders, compared as exact texts,
// system lines included. None when the chat cannot be written as JSON (text
// that is not UTF-8): such a chat stays local.
std::optional<archives_api::ArchiveUpload> upload_of(const archives::ArchiveChat& chat);

// After an import: stores the new chats of one source in its local list
// (cloud_synced false) at once, then uploads them one at a time; each one
// that uploaded moves to the cloud index and leaves the list.
veltra::Task<void> upload_new_archives(archives::ArchiveSource source,
                                       std::vector<archives::ArchiveChat> chats);

// Once per start of the background tasks: for WhatsApp, Telegram, then
// WeChat, uploads each chat of the local list that is not cloud_synced and
// not in flight, one at a time, and moves each success to the cloud index.
// Every non-empty list is written back at the end of its source, even when
// nothing changed.
veltra::Task<void> sync_unsynced_archives();

// The chat view of a cloud archive: fetches it, stores it in the local list
// under the requested id (replacing any copy with that id) as cloud_synced,
// stamps "archive-chat:<id>" as opened and bumps `refresh`. Any failure
// leaves nothing behind. The view spawns it in its own scope, so that it ends
// with the view whose signal it writes (as delete_cloud_archive).
veltra::Task<void> fetch_cloud_archive(std::string archive_id, archives::ArchiveSource source,
                                       veltra::Signal<std::uint64_t> refresh);

// The archive the list view's delete confirmation is open for.
struct ArchiveDeleteTarget {
  std::string id;
  std::string title;
  bool in_cloud = false;  // deleted through the service
  bool operator==(const ArchiveDeleteTarget&) const = default;
};

// The list view's delete confirmation: deletes the cloud copy, drops it from
// the index and drops a copy of it fetched to this device, then clears
// `target` and `error` and bumps `refresh`. On failure `error` gets the
// error's text and nothing else changes.
veltra::Task<void> delete_cloud_archive(std::string archive_id, archives::ArchiveSource source,
                                        veltra::Signal<std::optional<ArchiveDeleteTarget>> target,
                                        veltra::Signal<std::optional<std::string>> error,
                                        veltra::Signal<std::uint64_t> refresh);

}  // namespace tavik::archive_cloud
