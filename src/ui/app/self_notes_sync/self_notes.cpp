#include "src/ui/app/self_notes_sync/self_notes.h"

#include <utility>

#include "client_store/typed_access.h"

namespace tavik::self_notes {

namespace {

store::SelfNoteRecord* record_with_nonce(store::SelfNoteRecordsList& list, std::string_view nonce) {
  for (store::SelfNoteRecord& record : *list.mutable_entries()) {
    if (record.has_client_nonce() && record.client_nonce() == nonce) return &record;
  }
  return nullptr;
}

store::SelfNoteRecordsList newest(const store::SelfNoteRecordsList& records, int skipped) {
  store::SelfNoteRecordsList rest;
  rest.mutable_entries()->Reserve(records.entries_size() - skipped);
  for (int i = skipped; i < records.entries_size(); ++i) *rest.add_entries() = records.entries(i);
  return rest;
}

// Changes the record with the nonce through fn (which says whether it
// changed anything) and saves a change.
template <typename F>
void change_record(std::string_view nonce, F fn) {
  store::SelfNoteRecordsList list = SELF_NOTES.peek();
  store::SelfNoteRecord* record = record_with_nonce(list, nonce);
  if (record && fn(*record)) SELF_NOTES.set(std::move(list));
}

}  // namespace

store::SelfNoteRecordsList init_self_notes_signal() {
  return app_client_store::get_value<store::SelfNoteRecordsList>(kSelfNotesKey)
      .value_or(store::SelfNoteRecordsList());
}

void save_self_notes(const store::SelfNoteRecordsList& records) {
  if (records.ByteSizeLong() <= kStoredSelfNotesCap) {
    app_client_store::set_value(kSelfNotesKey, records);
    return;
  }
  // The size falls as more of the oldest go: the fewest that fit, by halves.
  int low = 1;
  int high = records.entries_size();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (newest(records, mid).ByteSizeLong() <= kStoredSelfNotesCap) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  app_client_store::set_value(kSelfNotesKey, newest(records, low));
}

std::optional<std::string> self_note_text_for(std::string_view nonce) {
  for (const store::SelfNoteRecord& record : SELF_NOTES.peek().entries()) {
    if (record.has_client_nonce() && record.client_nonce() == nonce) return record.text();
  }
  return std::nullopt;
}

void update_self_note_text(std::string_view nonce, std::string_view text) {
  change_record(nonce, [&](store::SelfNoteRecord& record) {
    if (record.text() == text) return false;
    record.set_text(std::string(text));
    return true;
  });
}

void set_self_note_server_id(std::string_view nonce, std::int64_t server_message_id) {
  change_record(nonce, [&](store::SelfNoteRecord& record) {
    if (record.has_server_message_id() && record.server_message_id() == server_message_id) return false;
    record.set_server_message_id(server_message_id);
    return true;
  });
}

}  // namespace tavik::self_notes
