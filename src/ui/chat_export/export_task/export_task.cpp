/*
 * Moves an export from a request to a saved file through the store and some shared state. A
 * request stores a record and sets EXPORT_REQUEST; start_requested_export turns that into
 * EXPORT_RUNNING and spawns the task, which fetches, collects and stores one page at a time. The
 * scan makes requests out of records left waiting. EXPORT_EPOCH ties a task to the moment it
 * started: a cancel bumps it, so a task suspended in a fetch knows on waking that it may write
 * nothing.
 */
#include "src/ui/chat_export/export_task/export_task.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/app_background/page_guards/page_guards.h"
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/chat_export/document/export_document.h"
#include "src/ui/chat_export/export_progress.h"
#include "src/ui/chat_export/export_task/export_collection.h"
#include "src/ui/chat_history_api/chat_history.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_local/chat_message_merge.h"
#include "src/ui/chat_local/message_from_row.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"

namespace tavik::chat_export {

namespace {

bool epoch_moved(std::uint64_t epoch) { return EXPORT_EPOCH.load(std::memory_order_acquire) != epoch; }

// Leaves EXPORT_RUNNING alone once the epoch moved, since by then it may name another chat's
// export, and emptying it would let a second one start beside that.
void finish(std::uint64_t epoch) {
  if (!epoch_moved(epoch)) EXPORT_RUNNING.set(std::nullopt);
}

// Oldest first; equal times by server id, a message without one first.
void sort_by_send_time(std::vector<wire::ChatMessage>& messages) {
  // Stable, because two messages with equal times and no server id compare equal and keep the
  // order they were collected in.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const wire::ChatMessage& a, const wire::ChatMessage& b) {
                     if (a.sent_at_ts() != b.sent_at_ts()) return a.sent_at_ts() < b.sent_at_ts();
                     if (a.has_server_message_id() != b.has_server_message_id())
                       return !a.has_server_message_id();
                     return a.server_message_id() < b.server_message_id();
                   });
}

enum class Try { NotCounted, Counted, Final };

// How a failed page counts against the export's tries, and why, for the user.
std::pair<Try, std::string_view> failed_try(const api::HistoryFailure& failure) {
  using Kind = api::ApiError::Kind;
  // Not sent (signed out, or the chat refused moments ago): nothing was tried.
  if (failure.paused || failure.error.kind == Kind::SignedOut) return {Try::NotCounted, {}};
  switch (failure.error.kind) {
    case Kind::Forbidden:
    case Kind::Blocked:
    case Kind::NotFound:
    case Kind::BadRequest:
      return {Try::Final, kExportRefusedReason};
    case Kind::Network:
      return {Try::Counted, kExportUnreachableReason};
    default:
      return {Try::Counted, kExportServerErrorReason};
  }
}

// Counts the failed page; the export fails when the service refused the chat
// or the tries are spent, and says so.
void record_failed_page(std::string_view chat_id, ExportProgress& progress,
                        const api::HistoryFailure& failure) {
  const auto [counts, reason] = failed_try(failure);
  if (counts == Try::NotCounted) return;
  // A fetched page sets the count back to 0, so only failures in a row add up: with
  // kExportMaxTries at 5, the fourth leaves the export waiting and the fifth marks it failed.
  progress.set_failed_tries(progress.failed_tries() + 1);
  if (counts == Try::Final || progress.failed_tries() >= kExportMaxTries) {
    progress.set_failed(true);
    progress.set_last_error(std::string(reason));
    veltra::log::logger("chat_export")->warn("export of {} failed: {}", chat_id, reason);
    toast::show_toast(fmt::format(fmt::runtime(kExportFailedToast), progress.peer_name(), reason));
  }
  save_export_progress(chat_id, progress);
}

void save_file(const std::string& document, const std::string& file_name) {
  if (!veltra::DocumentInstallation::current()) return;
  // The script answers nothing: the handle is dropped at once.
  veltra::evaluate(export_save_script(document, file_name));
}

}  // namespace

ExportCollection load_export_collection(std::string_view chat_id) {
  ExportCollection collection;
  if (auto stored = app_client_store::get_value<wire::ChatMessageList>(data_key(chat_id)))
    collection.collected = std::move(*stored);
  // The set of taken ids is not stored, so it is built again from the messages; without it, a page
  // fetched twice across a quit would add its rows twice.
  for (const wire::ChatMessage& message : collection.collected.entries())
    if (message.has_server_message_id()) collection.seen.insert(message.server_message_id());
  // Local ids were given from 0 in list order, so the count is the next free one: 300 stored
  // messages hold 0 to 299 and the next row gets 300.
  collection.next_local_id = static_cast<std::uint32_t>(collection.collected.entries_size());
  collection.stored = collection.collected.entries_size();
  return collection;
}

void collect_rows(ExportCollection& collection, const std::vector<wire::MessageRow>& rows,
                  std::int64_t bound_ts, std::optional<std::string_view> own_account_id) {
  for (const wire::MessageRow& row : rows) {
    // Skipped before its id is marked as taken and without using a local id. The bound is
    // inclusive: a message from the very second of the request is kept.
    if (snowflake_unix_seconds(row.message_id()) > bound_ts) continue;
    if (!collection.seen.insert(row.message_id()).second) continue;
    *collection.collected.add_entries() =
        chat_local::chat_message_from_row(row, collection.next_local_id++, own_account_id);
  }
}

void save_export_collection(std::string_view chat_id, ExportProgress& progress,
                            ExportCollection& collection) {
  const int size = collection.collected.entries_size();
  progress.set_collected(static_cast<std::uint64_t>(size));
  save_export_progress(chat_id, progress);
  if (collection.stored == 0) {
    // Whatever the key holds (nothing, or bytes that did not decode) is replaced.
    app_client_store::set_value(data_key(chat_id), collection.collected);
  } else if (size > collection.stored) {
    // With 200 entries stored and 300 collected, only entries 200 to 299 are copied and appended.
    // A page that added nothing writes no messages here, though its record is saved above.
    wire::ChatMessageList tail;
    tail.mutable_entries()->Reserve(size - collection.stored);
    for (int i = collection.stored; i < size; ++i) *tail.add_entries() = collection.collected.entries(i);
    app_client_store::append_value(data_key(chat_id), tail);
  }
  collection.stored = size;
}

std::int64_t snowflake_unix_seconds(std::int64_t message_id) {
  // The shift drops the low 22 bits and leaves milliseconds since kSnowflakeEpochMs. Id
  // 4'194'304'000 gives 1'000 ms, so 1'704'067'201 s; fractions of a second are cut off.
  return ((message_id >> 22) + kSnowflakeEpochMs) / 1000;
}

void request_chat_export(std::string_view chat_id, std::string_view peer_name) {
  if (std::optional<ExportProgress> stored = load_export_progress(chat_id); !stored) {
    ExportProgress fresh;
    fresh.set_peer_name(std::string(peer_name));
    // Set once, in the first request: asking again keeps this bound and the stored name, so later
    // messages stay out however often the export is resumed.
    fresh.set_snapshot_bound_ts(models::now_unix_ms() / 1000);
    save_export_progress(chat_id, fresh);
  } else if (stored->failed() || stored->failed_tries() > 0) {
    // Asked again: it goes on from its cursor with all its tries.
    stored->set_failed(false);
    stored->clear_last_error();
    stored->set_failed_tries(0);
    save_export_progress(chat_id, *stored);
  }
  EXPORT_REQUEST.set(std::string(chat_id));
}

void cancel_chat_export(std::string_view chat_id) {
  remove_export_progress(chat_id);
  remove_export_data(chat_id);
  if (EXPORT_REQUEST.peek() == chat_id) EXPORT_REQUEST.set(std::nullopt);
  if (EXPORT_RUNNING.peek() == chat_id) {
    // The running task sees the epoch move at its next step and touches nothing more.
    EXPORT_EPOCH.fetch_add(1, std::memory_order_acq_rel);
    // Emptied before the scan below, which does nothing while an export runs. The task cannot do
    // this itself: finish skips it once the epoch has moved.
    EXPORT_RUNNING.set(std::nullopt);
  }
  scan_export_keys();
}

void start_requested_export() {
  std::optional<std::string> request = EXPORT_REQUEST.read();
  if (!request) return;
  // Taken even when an export runs, because scan_export_keys does nothing while a request is set,
  // so one left here would stop later scans.
  EXPORT_REQUEST.set(std::nullopt);
  if (EXPORT_RUNNING.peek()) return;
  EXPORT_RUNNING.set(*request);
  identity::spawn_for_session(
      export_chat_html(std::move(*request), EXPORT_EPOCH.load(std::memory_order_acquire)));
}

void scan_export_keys() {
  if (EXPORT_RUNNING.peek() || EXPORT_REQUEST.peek()) return;
  std::optional<std::string> best;
  std::uint32_t best_tries = 0;
  for (const std::string& key : app_client_store::keys_with_prefix(kExportProgressPrefix)) {
    std::string chat_id = key.substr(kExportProgressPrefix.size());
    const std::optional<ExportProgress> progress = load_export_progress(chat_id);
    if (!progress || progress->failed()) continue;
    // Only a lower count replaces the best so far: with tries 2, 1, 1 in key order, the second is
    // chosen. A count of 0 cannot be beaten, so the loop stops there.
    if (best && progress->failed_tries() >= best_tries) continue;
    best = std::move(chat_id);
    best_tries = progress->failed_tries();
    if (best_tries == 0) break;
  }
  if (best) EXPORT_REQUEST.set(std::move(*best));
}

veltra::Task<void> resume_chat_exports() {
  for (;;) {
    scan_export_keys();
    co_await veltra::sleep(kExportResumePeriodMs);
  }
}

veltra::Task<void> export_resume_listener() {
  const std::shared_ptr<veltra::ScriptEvaluator> script =
      page_guards::listen_for_page_wake("__exportResumeWired");
  for (;;) {
    auto message = co_await script->recv();
    if (!message) co_return;
    scan_export_keys();
  }
}

veltra::Task<void> export_chat_html(std::string chat_id, std::uint64_t epoch) {
  std::optional<ExportProgress> progress = load_export_progress(chat_id);
  if (!progress) {
    // With no readable record there is nothing to export, but EXPORT_RUNNING is already set and
    // would block later exports if left.
    finish(epoch);
    co_return;
  }
  veltra::log::logger("chat_export")
      ->info("exporting {}: {} collected, {} failed tries", chat_id, progress->collected(),
             progress->failed_tries());
  if (progress->collected() == 0 && progress->failed_tries() == 0) toast::show_toast(kPreparingExportToast);
  const std::optional<std::string> own_account = identity::signed_in_account_id();

  ExportCollection collection = load_export_collection(chat_id);
  std::optional<std::int64_t> cursor;
  if (progress->has_cursor()) cursor = progress->cursor();

  for (std::uint32_t pages = 0; pages < kExportMaxPages;) {
    if (epoch_moved(epoch)) co_return;
    auto page = co_await api::fetch_chat_history(chat_id, kExportPageSize, cursor);
    // The task was suspended in the fetch, when a cancel may have removed its records; saving the
    // page now would bring them back.
    if (epoch_moved(epoch)) co_return;
    // A failure pauses the export: its record stays for the next resume,
    // unless this failure was its last try.
    if (!page) {
      record_failed_page(chat_id, *progress, page.error());
      finish(epoch);
      co_return;
    }
    progress->set_failed_tries(0);
    collect_rows(collection, page->rows, progress->snapshot_bound_ts(), own_account);
    ++pages;
    bool more = false;
    if (page->next_cursor) {
      // A server that does not move further back ends the paging.
      if (!cursor || *page->next_cursor < *cursor) {
        // The first page has no cursor to compare, so its next_cursor is taken. After that, from
        // 500, 400 goes on and 500 or 600 stops.
        cursor = page->next_cursor;
        more = true;
      }
    }
    // When paging ends, this is still the cursor that fetched the last page, so a resume from here
    // asks for that page again and its rows are dropped as already taken.
    if (cursor) progress->set_cursor(*cursor);
    save_export_collection(chat_id, *progress, collection);
    if (!more) break;
  }
  if (epoch_moved(epoch)) co_return;

  auto& entries = *collection.collected.mutable_entries();
  std::vector<wire::ChatMessage> messages(std::make_move_iterator(entries.begin()),
                                          std::make_move_iterator(entries.end()));
  collection = {};
  sort_by_send_time(messages);
  // Into the chat's own list by server id, so its unsent and local lines stay.
  if (!messages.empty()) chat_local::chat_message_merge(chat_id, messages);

  const std::string document =
      render_export_document(progress->peer_name(), messages,
                             [](std::string_view chat) { return chat_list::known_chat_title(chat); });
  // Removed before the size check, so an export that is too large is not picked up by the next
  // scan and collected all over again.
  remove_export_progress(chat_id);
  remove_export_data(chat_id);
  if (document.size() > kExportMaxBytes) {
    toast::show_toast(kExportTooLargeToast);
  } else {
    save_file(document, export_file_name(progress->peer_name()));
  }
  finish(epoch);
}

}  // namespace tavik::chat_export
