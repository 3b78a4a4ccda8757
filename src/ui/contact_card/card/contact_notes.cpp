/*
 * Keeps the notes as one map value in the client store, so reading or saving a single note goes
 * through the whole map. A save loads the map, changes one entry and writes everything back, so no
 * other write to the map may fall between its load and its store.
 */
#include "src/ui/contact_card/card/contact_notes.h"

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::contact_card {

ContactNotes load_contact_notes() {
  ContactNotes notes;
  if (auto map = app_client_store::get_value<store::StringMapValue>(kContactNotesKey))
    notes.insert(map->entries().begin(), map->entries().end());
  return notes;
}

std::optional<std::string> contact_note_key(std::string_view account_id) {
  const std::string_view id = models::trim_white_space(account_id);
  if (id.empty()) return std::nullopt;
  // With the id " 42 " the key is "acct:42".
  return "acct:" + std::string(id);
}

std::string stored_contact_note(std::string_view account_id) {
  const auto key = contact_note_key(account_id);
  if (!key) return {};
  const ContactNotes notes = load_contact_notes();
  auto it = notes.find(*key);
  return it == notes.end() ? std::string() : it->second;
}

void store_contact_note(std::string_view account_id, const std::string& text) {
  const auto key = contact_note_key(account_id);
  if (!key) return;
  ContactNotes notes = load_contact_notes();
  if (models::trim_white_space(text).empty()) {
    notes.erase(*key);
  } else {
    notes[*key] = text;
  }
  // Starts from an empty message, so an entry erased above is gone from the stored value too.
  store::StringMapValue map;
  map.mutable_entries()->insert(notes.begin(), notes.end());
  app_client_store::set_value(kContactNotesKey, map);
}

}  // namespace tavik::contact_card
