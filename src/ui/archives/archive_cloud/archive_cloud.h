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

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_records.h"
#include "src/ui/archives_api/archive_requests.h"
#include "src/ui/archives_api/archive_upload_body.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/signal.h"

namespace tavik::archive_cloud {

// Ids of the chats an upload task is sending now.
inline veltra::GlobalState<std::set<std::string>> ARCHIVE_UPLOADS_IN_FLIGHT;

// The cloud id of each archive uploaded since sign-in, by the id it had
// before: a screen that still names the earlier id (a list row drawn before
// the upload ended, an open chat view) finds the archive under its new one.
inline veltra::GlobalState<std::map<std::string, std::string, std::less<>>> ARCHIVE_UPLOADED_AS;

// The id the archive has now: its cloud id once uploaded, else `id`.
std::string current_archive_id(std::string_view id);

// The toast of an archive the service will not take for its size; said
// once, when the archive is marked.
std::string too_large_for_cloud_text(std::string_view title);

// The upload body of an archive (archives_api::upload_body's JSON) made
// from its entry and its body file as it is sent, a piece at a time; opening
// it walks the body once to count and measure. No size limit is set here:
// the service refuses what it will not take (413, before the body is made),
// and the upload then marks the archive too_large_for_cloud. The
// participants are the distinct senders, compared as exact texts, system
// lines included. For the worker pool. Refused for text that is not UTF-8
// or a body that does not read or decode (such a chat stays local).
std::expected<std::shared_ptr<archives_api::ArchiveUploadBody>, std::string> upload_body_of(
    const std::filesystem::path& folder, const archives::ArchiveEntry& entry);

// The toast of archives a sign-out held that could not come back yet (their
// bodies would not move); said once until they have.
std::string held_archives_waiting_text(std::size_t count);

// After an import: adds the new entries of one source (their bodies already
// written) to its local list (cloud_synced false) at once, then uploads them
// one at a time; each one that uploaded moves to the cloud index and leaves
// the list, its body file removed. One the service refuses for its size is
// marked too_large_for_cloud, said once in a toast and kept. When the
// session that imported them ends, the uploads stop: nothing more is sent,
// and no answer is stored into the next account.
veltra::Task<void> upload_new_archives(archives::ArchiveSource source,
                                       std::vector<archives::ArchiveEntry> entries);

// Lists the account's cloud archives and adds each one its source's cloud
// index lacks: a sign-out empties the index, but the archives stay the
// account's. The background tasks run it once a session is in place, at
// start and after every sign-in. A failed list changes nothing.
veltra::Task<void> list_account_cloud_archives();

// Once per start of the background tasks: first lists again what a
// sign-out of this account held and a sign-in could not bring back
// (restore_held_archives), then for WhatsApp, Telegram, then
// WeChat, moves the messages of archives an earlier version stored inline in
// the list to body files of their own, then uploads each chat of the local list that is not cloud_synced, not
// too_large_for_cloud and not in flight, one at a time, and moves each
// success to the cloud index. Every non-empty list is written back at the
// end of its source, even when nothing changed. First, body files that no
// entry names and that an earlier run left (an import or a fetch cut short)
// are removed. Stops, sending and storing nothing more, when the session it
// started in ends.
veltra::Task<void> sync_unsynced_archives();

// One more pass of the uploads alone, as sync_unsynced_archives makes them:
// the Log Out confirmation runs it so that what can still reach the cloud
// does before the account's archives leave this device. Each upload is one
// request, bounded as every request is; the pass stops, storing nothing
// more, when its session ends.
veltra::Task<void> upload_unsynced_archives();

// The cloud archives being fetched now, by id.
inline veltra::GlobalState<std::set<std::string>> ARCHIVE_FETCHES_IN_FLIGHT;

using FetchFailures = std::map<std::string, std::uint32_t, std::less<>>;
inline FetchFailures no_fetch_failures() { return {}; }

// How many fetches of each cloud archive failed in a row (offline, a
// refusal, an answer cut or that does not decode); an archive leaves it when
// a fetch stores it. Its chat view says so and fetches again.
inline veltra::GlobalSignal<FetchFailures> ARCHIVE_FETCH_FAILURES{no_fetch_failures};

using GoneFromCloud = std::set<std::string, std::less<>>;
inline GoneFromCloud nothing_gone_from_cloud() { return {}; }

// The cloud archives whose fetch the service answered 404: deleted there
// (on another device). Their chat view says so and offers to remove the row;
// no fetch is tried again on its own.
inline veltra::GlobalSignal<GoneFromCloud> ARCHIVES_GONE_FROM_CLOUD{nothing_gone_from_cloud};

// How far a fetch that has run a while has come: the bytes kept and the
// archive's whole size (0 when unknown).
struct FetchProgress {
  std::uint64_t have = 0;
  std::uint64_t total = 0;
  bool operator==(const FetchProgress&) const = default;
};
using FetchProgressMap = std::map<std::string, FetchProgress, std::less<>>;
inline FetchProgressMap no_fetch_progress() { return {}; }

// A fetch shows its progress once it has run this long.
inline constexpr std::int64_t kFetchProgressAfterMs = 1'000;

// The fetches that have run longer than kFetchProgressAfterMs, by id; one
// leaves when it ends.
inline veltra::GlobalSignal<FetchProgressMap> ARCHIVE_FETCH_PROGRESS{no_fetch_progress};

// The wait before another fetch after `failures` failed ones: 2 s, doubled
// each time, at most 30 s.
std::int64_t fetch_retry_delay_ms(std::uint32_t failures);

// The chat view of a cloud archive: downloads its JSON into a partial file
// of the body folder (bounded by its pace; a later fetch continues what an
// earlier one left, archives_api::download_cloud_archive_json), then reads,
// decodes it and writes its body on the worker pool, stores it in the local
// list under the requested id (replacing any copy with that id) as
// cloud_synced and stamps "archive-chat:<id>" as opened; the list's write
// tells every open view. Does nothing while a fetch of the same id runs. A
// 404 notes the archive in ARCHIVES_GONE_FROM_CLOUD; any other failure
// leaves nothing behind but its count in ARCHIVE_FETCH_FAILURES and what
// came of the archive, and a session that ended while it ran stores
// nothing: its body file is removed, never stored under the next account.
veltra::Task<void> fetch_cloud_archive(std::string archive_id, archives::ArchiveSource source);

// Starts fetch_cloud_archive as a task of its own unless a fetch of the
// same archive runs: every view that asks shares the one fetch, and a view
// closed meanwhile leaves it to finish and store the archive, which the
// next opening then reads from this device. Whether it started one.
bool start_cloud_archive_fetch(std::string archive_id, archives::ArchiveSource source);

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
