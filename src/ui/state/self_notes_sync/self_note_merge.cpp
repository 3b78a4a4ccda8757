/*
 * Folds a note arriving from the server into the local list, trying the surest match first: server
 * id, then nonce, then equal text on a record still without a server id. Only when all three fail
 * does it number and append a new record. The work is done on a copy of SELF_NOTES, which is
 * written back just on the paths that changed something.
 */
#include "src/ui/state/self_notes_sync/self_note_merge.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "src/ui/state/self_notes_sync/self_notes.h"

namespace tavik::self_notes {

std::string_view origin_from_kind(std::string_view kind) {
  return kind == "self-note-home" ? "home" : "self";
}

void sort_self_notes(store::SelfNoteRecordsList& records) {
  std::vector<store::SelfNoteRecord> entries(records.entries().begin(), records.entries().end());
  const auto server_key = [](const store::SelfNoteRecord& r) {
    return r.has_server_message_id() ? r.server_message_id() : std::numeric_limits<std::int64_t>::max();
  };
  std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
    if (a.created_at() != b.created_at()) return a.created_at() < b.created_at();
    if (a.has_server_message_id() != b.has_server_message_id()) return a.has_server_message_id();
    if (server_key(a) != server_key(b)) return server_key(a) < server_key(b);
    return a.id() < b.id();
  });
  records.clear_entries();
  for (auto& entry : entries) *records.add_entries() = std::move(entry);
}

void merge_live_self_note(const LiveSelfNote& note) {
  store::SelfNoteRecordsList list = SELF_NOTES.peek();
  auto& entries = *list.mutable_entries();
  // This pass covers the whole list before any other match. A frame delivered twice would
  // otherwise claim a second, unsent record with the same text.
  for (const auto& record : entries) {
    if (record.has_server_message_id() && record.server_message_id() == note.server_message_id) return;
  }
  if (!note.client_nonce.empty()) {
    for (auto& record : entries) {
      if (!record.has_client_nonce() || record.client_nonce() != note.client_nonce) continue;
      record.set_server_message_id(note.server_message_id);
      // The server's body wins over the local text when the nonce matches.
      if (record.text() != note.body) record.set_text(note.body);
      SELF_NOTES.set(std::move(list));
      return;
    }
  }
  for (auto& record : entries) {
    // Of two unsent notes both reading "hi", the first in the list takes this server id and the
    // second waits for its own message.
    if (record.has_server_message_id() || record.text() != note.body) continue;
    record.set_server_message_id(note.server_message_id);
    if (!record.has_client_nonce() && !note.client_nonce.empty()) record.set_client_nonce(note.client_nonce);
    SELF_NOTES.set(std::move(list));
    return;
  }
  // A list whose ids reached the top cannot number another note; keep it.
  const auto id = next_self_note_id(list);
  if (!id) return;
  store::SelfNoteRecord added;
  added.set_id(*id);
  added.set_text(note.body);
  added.set_created_at(note.sent_at_s);
  added.set_origin(std::string(origin_from_kind(note.kind)));
  added.set_server_message_id(note.server_message_id);
  *list.add_entries() = std::move(added);
  // The new record may be older than notes already held, so its place is not simply the end.
  sort_self_notes(list);
  SELF_NOTES.set(std::move(list));
}

}  // namespace tavik::self_notes
