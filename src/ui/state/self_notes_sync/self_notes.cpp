/*
 * Holds the local list of notes and the functions that read and edit it. An edit takes a copy of
 * SELF_NOTES with peek, changes the copy and hands it back through set, which stores it by way of
 * save_self_notes. A new note comes in through append_self_note with a nonce, by which its text
 * and server id can be changed later. Once a server id is set the list is sorted again;
 * save_self_notes and newest_with_text both rely on old notes standing before new ones.
 */
#include "src/ui/state/self_notes_sync/self_notes.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "client_store/lent_list.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/state/self_notes_sync/self_note_merge.h"
#include "src/ui/state/self_notes_sync/self_notes_log.h"

namespace tavik::self_notes {

namespace {

// The pointer leads into the list passed in, so it lasts no longer than that list. If a nonce
// occurs twice, the first record wins.
store::SelfNoteRecord* record_with_nonce(store::SelfNoteRecordsList& list, std::string_view nonce) {
  for (store::SelfNoteRecord& record : *list.mutable_entries()) {
    if (record.has_client_nonce() && record.client_nonce() == nonce) return &record;
  }
  return nullptr;
}

// Changes the record with the nonce through fn (which says whether it
// changed anything) and saves a change.
template <typename F>
void change_record(std::string_view nonce, F fn) {
  // A copy, so when fn reports no change it is just dropped, with no save and no signal to
  // readers.
  store::SelfNoteRecordsList list = SELF_NOTES.peek();
  store::SelfNoteRecord* record = record_with_nonce(list, nonce);
  if (record && fn(*record)) SELF_NOTES.set(std::move(list));
}

// What one record adds to the encoded list: its field tag, its length and
// its own bytes.
std::size_t encoded_entry_size(const store::SelfNoteRecord& record) {
  // The single byte is the field tag and VarintSize64 gives the length prefix: a record of 200
  // bytes needs a two-byte prefix and counts as 1 + 2 + 200 = 203.
  const std::size_t size = record.ByteSizeLong();
  return 1 + google::protobuf::io::CodedOutputStream::VarintSize64(size) + size;
}

bool is_alias(std::string_view chat_id) { return chat_id == "home" || chat_id == "self"; }

}  // namespace

store::SelfNoteRecordsList init_self_notes_signal() {
  return app_client_store::get_value<store::SelfNoteRecordsList>(kSelfNotesKey)
      .value_or(store::SelfNoteRecordsList());
}

void save_self_notes(const store::SelfNoteRecordsList& records) {
  const auto count = static_cast<std::size_t>(records.entries_size());
  std::vector<std::size_t> sizes(count);
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sizes[i] = encoded_entry_size(records.entries(static_cast<int>(i)));
    total += sizes[i];
  }
  if (total <= kStoredSelfNotesCap) {
    app_client_store::set_value(kSelfNotesKey, records);
    return;
  }
  // A note that cannot fit by itself would otherwise cost every other note
  // its stored copy; it alone stays in memory only.
  std::vector<bool> kept(count, true);
  // This pass must come before the one that drops from the front: with sizes 10, 3,000,000 and 20
  // only the middle record goes and the total falls to 30, so the first one stays.
  for (std::size_t i = 0; i < count; ++i) {
    if (sizes[i] <= kStoredSelfNotesCap) continue;
    self_notes_log()->warn("self-note {} ({} bytes) is too large for the stored list — kept in memory only",
                           records.entries(static_cast<int>(i)).id(), sizes[i]);
    kept[i] = false;
    total -= sizes[i];
  }
  // Starts at the front, where the oldest notes stand, and stops as soon as the total fits; a
  // total equal to the cap fits.
  for (std::size_t i = 0; i < count && total > kStoredSelfNotesCap; ++i) {
    if (!kept[i]) continue;
    kept[i] = false;
    total -= sizes[i];
  }
  std::vector<const store::SelfNoteRecord*> rest;
  for (std::size_t i = 0; i < count; ++i) {
    if (kept[i]) rest.push_back(&records.entries(static_cast<int>(i)));
  }
  app_client_store::set_value_lending<store::SelfNoteRecordsList>(kSelfNotesKey, rest);
}

std::optional<std::uint32_t> next_self_note_id(const store::SelfNoteRecordsList& records) {
  // The list is in time order, not id order, so each id is looked at: 5, 2, 3 gives 6, and the gap
  // at 4 is not filled.
  std::uint32_t highest = 0;
  for (const auto& record : records.entries()) highest = std::max(highest, record.id());
  // Adding one to the maximum would wrap to 0, so it is tested first.
  if (highest == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return highest + 1;
}

bool append_self_note(std::string_view text, std::optional<std::string_view> reply_to,
                      std::string_view origin, std::string_view nonce) {
  store::SelfNoteRecordsList list = SELF_NOTES.peek();
  const auto id = next_self_note_id(list);
  if (!id) {
    self_notes_log()->warn("self-note ids have run out; the note is not kept");
    return false;
  }
  store::SelfNoteRecord& record = *list.add_entries();
  record.set_id(*id);
  record.set_text(std::string(text));
  record.set_created_at(models::now_unix_ms() / 1000);
  if (reply_to) record.set_reply_to(std::string(*reply_to));
  record.set_origin(std::string(origin));
  record.set_client_nonce(std::string(nonce));
  SELF_NOTES.set(std::move(list));
  return true;
}

void add_self_note_record(std::string_view text, std::string_view origin, std::string_view nonce) {
  append_self_note(text, std::nullopt, origin, nonce);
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
  store::SelfNoteRecordsList list = SELF_NOTES.peek();
  store::SelfNoteRecord* record = record_with_nonce(list, nonce);
  // A repeat of the same id ends here without a save; a different id replaces the old one.
  if (!record || (record->has_server_message_id() && record->server_message_id() == server_message_id))
    return;
  record->set_server_message_id(server_message_id);
  // The service's time, and so its place among the notes, whichever path sent it.
  const std::int64_t at = chat_local::snowflake_unix_seconds(server_message_id);
  // An id that yields no positive time leaves the note the time it had.
  if (at > 0) record->set_created_at(at);
  sort_self_notes(list);
  SELF_NOTES.set(std::move(list));
}

namespace {

// The newest record whose text is `wanted`; none when no record has it.
const store::SelfNoteRecord* newest_with_text(std::string_view wanted) {
  const auto& entries = SELF_NOTES.peek().entries();
  for (auto record = entries.rbegin(); record != entries.rend(); ++record) {
    if (record->text() == wanted) return &*record;
  }
  return nullptr;
}

}  // namespace

std::optional<std::int64_t> self_note_server_id_for_text(std::string_view text) {
  const std::string_view wanted = models::trim_white_space(text);
  if (wanted.empty()) return std::nullopt;
  const store::SelfNoteRecord* record = newest_with_text(wanted);
  // The reply bar names the note as "Author: text".
  if (const auto colon = wanted.find(": "); !record && colon != std::string_view::npos) {
    record = newest_with_text(models::trim_white_space(wanted.substr(colon + 2)));
  }
  // An unsent match ends the search with none, even if an older note of the same text has a server
  // id.
  if (!record || !record->has_server_message_id()) return std::nullopt;
  return record->server_message_id();
}

std::string_view self_note_origin(std::string_view origin) {
  return origin == "home" ? "self-note-home" : "self-note";
}

std::optional<std::string> resolve_self_notes_chat_id(std::optional<std::string_view> preferred,
                                                      std::string_view fallback) {
  // A preferred " 42 " gives "42"; a preferred "home" is passed over, and a fallback of "self"
  // then gives the notes chat id. A blank fallback comes back as an empty string, not as none.
  if (preferred) {
    const std::string_view id = models::trim_white_space(*preferred);
    if (!id.empty() && !is_alias(id)) return std::string(id);
  }
  const std::string_view id = models::trim_white_space(fallback);
  if (is_alias(id)) return chat_local::self_notes_chat_id();
  return std::string(id);
}

}  // namespace tavik::self_notes
