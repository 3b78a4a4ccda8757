#include "src/ui/app/self_notes_sync/self_notes.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/local_store/capped_suffix.h"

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
  const auto count = static_cast<std::size_t>(records.entries_size());
  const auto drop = local_store::oldest_to_drop(count, kStoredSelfNotesCap, [&](std::size_t skipped) {
    return newest(records, static_cast<int>(skipped)).ByteSizeLong();
  });
  app_client_store::set_value(kSelfNotesKey, newest(records, static_cast<int>(drop)));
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
