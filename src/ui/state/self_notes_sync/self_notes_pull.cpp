/*
 * Brings the local notes and the server's chat into line: sync_self_notes fetches the newest page,
 * merges it into a copy of the list and then sends the notes that still lack a server id. The
 * merge comes first because it may find that a note thought unsent is already on the server, which
 * spares a second send. SYNC_RUNNING keeps syncs from overlapping. The session epoch is taken
 * before the first wait and checked after each request, so an answer meant for an earlier session
 * is not written to the present list.
 */
#include "src/ui/state/self_notes_sync/self_notes_pull.h"

#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "src/models/session_epoch.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/state/self_notes_sync/self_note_merge.h"
#include "src/ui/state/self_notes_sync/self_note_send.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/self_notes_sync/self_notes_log.h"
#include "veltra/vdom/global_state.h"

namespace tavik::self_notes {

namespace {

constexpr std::string_view kFailedMediaMarker = "[failed-media:";

// One sync at a time; emptied with the account.
inline veltra::GlobalState<bool> SYNC_RUNNING;

using Records = google::protobuf::RepeatedPtrField<store::SelfNoteRecord>;

// What the page says of the notes the server holds: only those inside its
// id range. Rows marked deleted count toward the range, but keep no note.
struct PageSpan {
  std::unordered_set<std::int64_t> live;
  std::optional<std::int64_t> lowest;
  std::optional<std::int64_t> highest;

  // Rows 10, 20 and 30 with 30 marked deleted give the range 10 to 30 and live {10, 20}: a note
  // with id 15 or 30 goes, while 5 and 40 stay.
  explicit PageSpan(const api::HistoryPage& page) {
    for (const auto& row : page.rows) {
      const std::int64_t id = row.message_id();
      if (!lowest || id < *lowest) lowest = id;
      if (!highest || id > *highest) highest = id;
      if (!row.has_deleted_at()) live.insert(id);
    }
  }

  // Unsent, or on the page, or outside its range: a page that holds fewer
  // notes than the server kept (or none) says nothing of the others, and a
  // note sent after the page was cut is newer than all of it.
  bool keeps(const store::SelfNoteRecord& note) const {
    if (!note.has_server_message_id()) return true;
    const std::int64_t id = note.server_message_id();
    if (live.contains(id)) return true;
    // An empty page has no lowest; that test must stand first, as both ends are read only after
    // it.
    return !lowest || id < *lowest || id > *highest;
  }
};

// Notes keep the text they reply to and not its id, so the row's id is turned into text here. The
// page is asked before the list, as its body is the server's text while a note may still hold an
// older one.
std::optional<std::string> reply_text(const wire::MessageRow& row, const api::HistoryPage& page,
                                      const Records& notes) {
  if (!row.has_reply_to()) return std::nullopt;
  for (const auto& other : page.rows) {
    if (other.message_id() == row.reply_to()) return other.body();
  }
  for (const auto& note : notes) {
    if (note.has_server_message_id() && note.server_message_id() == row.reply_to()) return note.text();
  }
  return std::nullopt;
}

template <typename Match>
store::SelfNoteRecord* first_note(Records& notes, Match match) {
  auto found = std::ranges::find_if(notes, match);
  return found == notes.end() ? nullptr : &*found;
}

void merge_row(store::SelfNoteRecordsList& list, const wire::MessageRow& row, const api::HistoryPage& page) {
  Records& notes = *list.mutable_entries();
  const std::optional<std::string> reply = reply_text(row, page, notes);
  const std::string nonce = row.has_client_nonce() ? row.client_nonce() : std::string();

  // The matches run from the surest to the weakest. The server id must come first: otherwise a row
  // that already has its note could also claim an unsent one that merely has the same text.
  if (auto* note = first_note(notes, [&](const auto& n) {
        return n.has_server_message_id() && n.server_message_id() == row.message_id();
      })) {
    if (note->text() != row.body()) note->set_text(row.body());
    if (!note->has_reply_to() && reply) note->set_reply_to(*reply);
    return;
  }
  if (!nonce.empty()) {
    if (auto* note = first_note(notes, [&](const auto& n) {
          return !n.has_server_message_id() && n.has_client_nonce() && n.client_nonce() == nonce;
        })) {
      note->set_server_message_id(row.message_id());
      if (note->text() != row.body()) note->set_text(row.body());
      return;
    }
  }
  // One text can fit several notes; the first takes the id and so no longer counts as unsent,
  // which leaves the next one for a further row.
  if (auto* note = first_note(
          notes, [&](const auto& n) { return !n.has_server_message_id() && n.text() == row.body(); })) {
    note->set_server_message_id(row.message_id());
    if (!note->has_client_nonce() && !nonce.empty()) note->set_client_nonce(nonce);
    if (!note->has_reply_to() && reply) note->set_reply_to(*reply);
    return;
  }
  const auto id = next_self_note_id(list);
  // With the ids used up the row adds no note, while the matches above still work.
  if (!id) return;
  store::SelfNoteRecord& added = *list.add_entries();
  added.set_id(*id);
  added.set_text(row.body());
  added.set_created_at(chat_local::snowflake_unix_seconds(row.message_id()));
  if (reply) added.set_reply_to(*reply);
  added.set_origin(std::string(origin_from_kind(row.kind())));
  added.set_server_message_id(row.message_id());
  if (row.has_client_nonce()) added.set_client_nonce(row.client_nonce());
}

// The note still unsent under this id, or none.
const store::SelfNoteRecord* unsent_note(std::uint32_t id) {
  for (const auto& note : SELF_NOTES.peek().entries()) {
    if (note.id() == id && !note.has_server_message_id()) return &note;
  }
  return nullptr;
}

// Gives the unsent note a new nonce before it is sent, so a later pull
// matches the server's copy by it.
std::string store_new_nonce(std::uint32_t id) {
  std::string nonce = api::new_client_nonce();
  store::SelfNoteRecordsList list = SELF_NOTES.peek();
  for (auto& note : *list.mutable_entries()) {
    if (note.id() != id || note.has_server_message_id()) continue;
    note.set_client_nonce(nonce);
    SELF_NOTES.set(std::move(list));
    break;
  }
  return nonce;
}

// The chat id is taken by value because the coroutine needs it across its waits.
veltra::Task<void> send_unsent_notes(std::string chat_id, std::int64_t epoch) {
  // Ids rather than pointers: the list can be replaced while a send is awaited, so each note is
  // looked up afresh on its turn.
  std::vector<std::uint32_t> unsent;
  for (const auto& note : SELF_NOTES.peek().entries()) {
    if (!note.has_server_message_id()) unsent.push_back(note.id());
  }
  for (const std::uint32_t id : unsent) {
    const store::SelfNoteRecord* note = unsent_note(id);
    if (!note) continue;  // sent or removed meanwhile
    const std::string_view text = note->text();
    // Media notes are sent by the upload path.
    if (text.starts_with(api::kPendingMediaMarker) || text.starts_with(kFailedMediaMarker)) continue;
    if (text.size() > kSelfNoteBodyCap) {
      self_notes_log()->warn(
          "self-note backfill: note {} exceeds the gateway 64KB body cap — kept local-only", id);
      continue;
    }
    // Copied here because store_new_nonce may replace the list that note and text point into;
    // neither may be read after that call.
    std::string body(text);
    std::string kind(self_note_origin(note->origin()));
    // Written then: it goes in its place among the notes the outbox holds.
    const std::int64_t written_at_ms = note->created_at() * 1000;
    std::optional<std::int64_t> reply_server_id;
    // Stays empty when the replied note is itself unsent or not found; the note is then sent
    // without a reply id.
    if (note->has_reply_to()) reply_server_id = self_note_server_id_for_text(note->reply_to());
    std::string nonce = note->has_client_nonce() ? note->client_nonce() : std::string();
    if (nonce.empty()) nonce = store_new_nonce(id);
    // The outbox retries what it holds.
    if (api::outbox_has(nonce)) continue;

    // The nonce is passed without a move, as it is needed below to find the note again.
    auto sent = co_await api::send_chat_kind(chat_id, std::move(body), std::move(kind), reply_server_id,
                                             nonce, written_at_ms);
    if (!models::is_session_epoch_current(epoch)) co_return;
    if (sent) {
      set_self_note_server_id(nonce, sent->message_id);
    } else {
      self_notes_log()->warn(
          "self-note backfill: note {} POST did not land ({}) — will retry via outbox / next hydrate", id,
          describe_send_error(sent.error()));
    }
  }
}

}  // namespace

store::SelfNoteRecordsList merge_self_notes_page(store::SelfNoteRecordsList list,
                                                 const api::HistoryPage& page) {
  const PageSpan span(page);
  Records& notes = *list.mutable_entries();
  notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const auto& note) { return !span.keeps(note); }),
              notes.end());
  // Rows are merged one after another, so a note added or matched for one row is seen by the next.
  for (const auto& row : page.rows) {
    if (!row.has_deleted_at()) merge_row(list, row, page);
  }
  sort_self_notes(list);
  return list;
}

veltra::Task<void> sync_self_notes() {
  const std::optional<std::string> chat_id = chat_local::self_notes_chat_id();
  if (!chat_id || *SYNC_RUNNING) co_return;
  *SYNC_RUNNING = true;
  // Clears the flag on every way out, a failed pull and a changed session included.
  struct Running {
    ~Running() { *SYNC_RUNNING = false; }
  } running;

  const std::int64_t epoch = models::peek_session_epoch();
  auto page = co_await api::fetch_chat_history(*chat_id, kSelfNotesPullSize, std::nullopt);
  if (!page || !models::is_session_epoch_current(epoch)) co_return;

  // The list is read after the wait, so notes written during the fetch are part of the merge.
  store::SelfNoteRecordsList merged = merge_self_notes_page(SELF_NOTES.peek(), *page);
  if (!google::protobuf::util::MessageDifferencer::Equals(merged, SELF_NOTES.peek())) {
    SELF_NOTES.set(std::move(merged));
  }
  co_await send_unsent_notes(*chat_id, epoch);
}

}  // namespace tavik::self_notes
