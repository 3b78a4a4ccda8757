/*
 * Keeps, for each source, a list of archives and an index of cloud copies in the client store, and
 * converts both to and from their protobuf records. Messages normally lie in body files that the
 * list's entries name; an entry without a file carries them inline. Changes load a whole list,
 * edit it and save it whole, and saving the archive list also removes the body files it no longer
 * names. New bodies are therefore written first, then the list, and old files go last. Cloud
 * listings are merged by id and by a key that recognizes two copies of one upload.
 */
#include "src/ui/archives/archive_store.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "client_store/typed_access.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/proto/archive_records.pb.h"

namespace tavik::archives {

namespace {

namespace pb = store;

// Writes a chat with its messages inside the record, without body file or message count. `out`
// must be a fresh record: merging appends to the messages already there.
void fill(pb::ArchiveChatRecord& out, const ArchiveChat& chat) {
  out.set_id(chat.id);
  out.set_source(std::string(source_name(chat.source)));
  out.set_title(chat.title);
  out.set_current_user(chat.current_user);
  out.set_imported_at(chat.imported_at);
  // A body is the record's messages alone: merged in, they are its field 6.
  out.MergeFromString(encode_archive_body(chat.messages));
  out.set_cloud_synced(chat.cloud_synced);
}

// The source comes from the caller, who knows which list the record is in; the name stored in the
// record is not read back.
ArchiveChat inline_chat_of(const pb::ArchiveChatRecord& record, ArchiveSource source) {
  ArchiveChat chat{.id = record.id(),
                   .source = source,
                   .title = record.title(),
                   .current_user = record.current_user(),
                   .imported_at = record.imported_at(),
                   .messages = {},
                   .cloud_synced = record.cloud_synced()};
  // A record holding only messages has the form of a body, so decode_archive_body can read it. If
  // that fails, the chat is returned with its other fields and no messages.
  pb::ArchiveChatRecord messages;
  *messages.mutable_messages() = record.messages();
  if (auto decoded = decode_archive_body(messages.SerializeAsString())) chat.messages = std::move(*decoded);
  return chat;
}

pb::ArchiveChatsList list_record(const std::vector<ArchiveChat>& chats) {
  pb::ArchiveChatsList list;
  list.mutable_entries()->Reserve(static_cast<int>(chats.size()));
  for (const auto& chat : chats) fill(*list.add_entries(), chat);
  return list;
}

std::vector<ArchiveChat> chats_of(const pb::ArchiveChatsList& list, ArchiveSource source) {
  std::vector<ArchiveChat> chats;
  chats.reserve(static_cast<std::size_t>(list.entries_size()));
  for (const auto& record : list.entries()) chats.push_back(inline_chat_of(record, source));
  return chats;
}

pb::CloudArchiveMetaList index_record(const std::vector<CloudArchiveMeta>& index) {
  pb::CloudArchiveMetaList list;
  for (const auto& meta : index) {
    auto& record = *list.add_entries();
    record.set_id(meta.id);
    record.set_source(meta.source);
    record.set_display_name(meta.display_name);
    record.set_participant_count(meta.participant_count);
    record.set_message_count(meta.message_count);
    record.set_byte_size(meta.byte_size);
    record.set_created_at_ms(meta.created_at_ms);
    record.set_last_opened_at_ms(meta.last_opened_at_ms);
  }
  return list;
}

std::vector<CloudArchiveMeta> metas_of(const pb::CloudArchiveMetaList& list) {
  std::vector<CloudArchiveMeta> index;
  index.reserve(static_cast<std::size_t>(list.entries_size()));
  for (const auto& r : list.entries()) {
    index.push_back(CloudArchiveMeta{.id = r.id(),
                                     .source = r.source(),
                                     .display_name = r.display_name(),
                                     .participant_count = r.participant_count(),
                                     .message_count = r.message_count(),
                                     .byte_size = r.byte_size(),
                                     .created_at_ms = r.created_at_ms(),
                                     .last_opened_at_ms = r.last_opened_at_ms()});
  }
  return index;
}

// Writes the messages' place in one of two ways: the file's name with its stamp, or the messages
// themselves. A body file wins when both are set, and with neither the record holds no messages.
void fill_entry(pb::ArchiveChatRecord& out, const ArchiveEntry& entry) {
  out.set_id(entry.id);
  out.set_source(std::string(source_name(entry.source)));
  out.set_title(entry.title);
  out.set_current_user(entry.current_user);
  out.set_imported_at(entry.imported_at);
  out.set_cloud_synced(entry.cloud_synced);
  out.set_too_large_for_cloud(entry.too_large_for_cloud);
  out.set_message_count(entry.message_count);
  if (!entry.body_file.empty()) {
    out.set_body_file(entry.body_file);
    // Size and checksum are written together or not at all; entry_of_record makes a stamp only
    // when it finds both.
    if (entry.body_stamp) {
      out.set_body_size(entry.body_stamp->size);
      out.set_body_checksum(entry.body_stamp->checksum);
    }
  } else if (!entry.inline_body.empty()) {
    // An earlier version's archive keeps its messages where they were.
    pb::ArchiveChatRecord inline_messages;
    if (inline_messages.ParseFromString(entry.inline_body))
      out.mutable_messages()->Swap(inline_messages.mutable_messages());
  }
}

// The inverse of fill_entry. It takes the record as non-const because inline messages are swapped
// out of it, not copied, which leaves the record without them.
ArchiveEntry entry_of_record(pb::ArchiveChatRecord& record, ArchiveSource source) {
  ArchiveEntry entry{.id = record.id(),
                     .source = source,
                     .title = record.title(),
                     .current_user = record.current_user(),
                     .imported_at = record.imported_at(),
                     .message_count = record.message_count(),
                     .cloud_synced = record.cloud_synced(),
                     .too_large_for_cloud = record.too_large_for_cloud(),
                     .body_file = record.body_file(),
                     .inline_body = {},
                     .body_stamp = {}};
  if (record.has_body_size() && record.has_body_checksum())
    entry.body_stamp = BodyStamp{.size = record.body_size(), .checksum = record.body_checksum()};
  // Without a body file the messages themselves are counted and the stored count is ignored: a
  // record with three inline messages gives 3 even if its count field was never set.
  if (entry.body_file.empty()) {
    entry.message_count = static_cast<std::uint32_t>(record.messages_size());
    pb::ArchiveChatRecord inline_messages;
    // The count above has to be taken before this swap, which empties the record's messages.
    inline_messages.mutable_messages()->Swap(record.mutable_messages());
    entry.inline_body = inline_messages.SerializeAsString();
  }
  return entry;
}

pb::ArchiveChatsList entries_record(const std::vector<ArchiveEntry>& entries) {
  pb::ArchiveChatsList list;
  list.mutable_entries()->Reserve(static_cast<int>(entries.size()));
  for (const auto& entry : entries) fill_entry(*list.add_entries(), entry);
  return list;
}

// Uses up the list: inline messages move out of its records, so it should not be encoded again
// afterwards.
std::vector<ArchiveEntry> entries_of(pb::ArchiveChatsList& list, ArchiveSource source) {
  std::vector<ArchiveEntry> entries;
  entries.reserve(static_cast<std::size_t>(list.entries_size()));
  for (auto& record : *list.mutable_entries()) entries.push_back(entry_of_record(record, source));
  return entries;
}

}  // namespace

std::vector<ArchiveEntry> load_archive_entries(ArchiveSource source) {
  auto list = app_client_store::get_value<pb::ArchiveChatsList>(archive_list_key(source));
  if (!list) return {};
  return entries_of(*list, source);
}

// `entries` must be the source's complete list: a body file that the stored list names and
// `entries` does not is deleted. If the stored list names files a and b and the new one b and c, a
// is removed.
void save_archive_entries(ArchiveSource source, const std::vector<ArchiveEntry>& entries) {
  std::set<std::string, std::less<>> kept;
  for (const auto& entry : entries) {
    if (!entry.body_file.empty()) kept.insert(entry.body_file);
  }
  std::vector<std::string> gone;
  // The old list has to be read before set_value replaces it, as it is the only record here of
  // which files were in use.
  if (auto before = app_client_store::get_value<pb::ArchiveChatsList>(archive_list_key(source))) {
    for (const auto& record : before->entries()) {
      if (!record.body_file().empty() && !kept.contains(record.body_file()))
        gone.push_back(record.body_file());
    }
  }
  // The new list is stored before any file is removed, so a stop in between leaves a file that no
  // entry names, not an entry whose messages are gone.
  app_client_store::set_value(archive_list_key(source), entries_record(entries));
  if (gone.empty()) return;
  const auto folder = archive_body_folder();
  for (const auto& name : gone) remove_archive_body(folder, name);
}

// Describes the chat without saying where its messages are. The caller still has to set body_file
// or inline_body, since a record without a file is counted by its inline messages when loaded.
ArchiveEntry entry_of(const ArchiveChat& chat) {
  return ArchiveEntry{.id = chat.id,
                      .source = chat.source,
                      .title = chat.title,
                      .current_user = chat.current_user,
                      .imported_at = chat.imported_at,
                      .message_count = static_cast<std::uint32_t>(chat.messages.size()),
                      .cloud_synced = chat.cloud_synced,
                      .too_large_for_cloud = false,
                      .body_file = {},
                      .inline_body = {},
                      .body_stamp = {}};
}

ArchiveChat chat_of(const ArchiveEntry& entry, std::vector<ArchiveMessage> messages) {
  return ArchiveChat{.id = entry.id,
                     .source = entry.source,
                     .title = entry.title,
                     .current_user = entry.current_user,
                     .imported_at = entry.imported_at,
                     .messages = std::move(messages),
                     .cloud_synced = entry.cloud_synced};
}

// Reads the body of every archive of the source, so it costs far more than load_archive_entries. A
// body that cannot be read or decoded leaves its chat in the result with no messages.
std::vector<ArchiveChat> load_archive_chats(ArchiveSource source) {
  const auto folder = archive_body_folder();
  std::vector<ArchiveChat> chats;
  for (const auto& entry : load_archive_entries(source)) {
    std::vector<ArchiveMessage> messages;
    if (auto bytes = read_archive_body(folder, entry)) {
      if (auto decoded = decode_archive_body(*bytes)) messages = std::move(*decoded);
    }
    chats.push_back(chat_of(entry, std::move(messages)));
  }
  return chats;
}

// Writes the messages one at a time to a new body and returns an entry naming it. The entry is in
// no list yet: until save_archive_entries stores it, nothing in the store refers to the file. A
// failure to create or finish the body comes back as the writer's own text.
std::expected<ArchiveEntry, std::string> store_archive_body(const std::filesystem::path& folder,
                                                            const ArchiveChat& chat) {
  auto writer = ArchiveBodyWriter::create(folder);
  if (!writer) return std::unexpected(std::move(writer.error()));
  for (const auto& message : chat.messages) writer->add(ArchiveMessageView(message));
  auto name = writer->finish();
  if (!name) return std::unexpected(std::move(name.error()));
  ArchiveEntry entry = entry_of(chat);
  entry.body_file = std::move(*name);
  entry.body_stamp = writer->stamp();
  return entry;
}

// Replaces the source's whole list. Bodies are written first; save_archive_entries then stores the
// list and removes files of the old one that no new entry names.
void save_archive_chats(ArchiveSource source, const std::vector<ArchiveChat>& chats) {
  const auto folder = archive_body_folder();
  std::vector<ArchiveEntry> entries;
  for (const auto& chat : chats) {
    auto stored = store_archive_body(folder, chat);
    // Moving the entry out does not empty the expected itself, so the test of `stored` on the next
    // line still tells success from failure.
    ArchiveEntry entry = stored ? std::move(*stored) : entry_of(chat);
    if (!stored) entry.inline_body = encode_archive_body(chat.messages);  // kept in the list instead
    // The list being saved decides the source, whatever the chat itself says.
    entry.source = source;
    entries.push_back(std::move(entry));
  }
  save_archive_entries(source, entries);
}

std::vector<CloudArchiveMeta> load_cloud_archive_index(ArchiveSource source) {
  auto list = app_client_store::get_value<pb::CloudArchiveMetaList>(cloud_index_key(source));
  if (!list) return {};
  return metas_of(*list);
}

void save_cloud_archive_index(ArchiveSource source, const std::vector<CloudArchiveMeta>& index) {
  app_client_store::set_value(cloud_index_key(source), index_record(index));
}

// Replaces the descriptor with the same id, or adds a new one. Either way it ends up last in the
// index.
void upsert_cloud_archive_index(ArchiveSource source, const CloudArchiveMeta& meta) {
  auto index = load_cloud_archive_index(source);
  std::erase_if(index, [&](const CloudArchiveMeta& entry) { return entry.id == meta.id; });
  index.push_back(meta);
  save_cloud_archive_index(source, index);
}

// Two copies of one upload share this key although their ids and times differ, which is why
// neither is part of it. A chat named "A|B" with 2 participants, 40 messages and 900 bytes gives
// "whatsapp|2|40|900|A|B".
std::string upload_copy_key(const CloudArchiveMeta& meta) {
  // The name last, so no name can pass for other fields.
  return fmt::format("{}|{}|{}|{}|{}", meta.source, meta.participant_count, meta.message_count,
                     meta.byte_size, meta.display_name);
}

// Like upsert_cloud_archive_index, but also drops descriptors with another id and the same upload
// key, so of several copies of one upload only `meta` stays.
void index_one_copy(ArchiveSource source, const CloudArchiveMeta& meta) {
  auto index = load_cloud_archive_index(source);
  const std::string copy = upload_copy_key(meta);
  std::erase_if(index, [&](const CloudArchiveMeta& kept) {
    return kept.id == meta.id || upload_copy_key(kept) == copy;
  });
  index.push_back(meta);
  save_cloud_archive_index(source, index);
}

// Adds what the index lacks and returns whether it grew; descriptors already there are neither
// updated nor removed. With a in the index and a, b and a second copy of b in `listed`, only b is
// added.
bool add_unknown_cloud_archives(std::vector<CloudArchiveMeta>& index,
                                const std::vector<CloudArchiveMeta>& listed, ArchiveSource source) {
  const std::string_view word = source_key_word(source);
  // The set holds views of the ids: the index does not grow past what is
  // reserved here, so none of its strings moves.
  index.reserve(index.size() + listed.size());
  std::unordered_set<std::string_view> known;
  known.reserve(index.size() + listed.size());
  std::unordered_set<std::string> copies;
  copies.reserve(index.size() + listed.size());
  for (const auto& meta : index) {
    known.insert(meta.id);
    copies.insert(upload_copy_key(meta));
  }
  const std::size_t before = index.size();
  for (const auto& meta : listed) {
    // `listed` may mix sources; those of another one are passed over. They are told apart by key
    // word, not by the name source_name gives.
    if (meta.source != word || known.contains(meta.id)) continue;
    known.insert(meta.id);  // a view of `listed`, which outlives the set
    // A second copy of one upload (a service that kept a retry twice) is
    // not listed again.
    if (!copies.insert(upload_copy_key(meta)).second) continue;
    index.push_back(meta);
  }
  return index.size() != before;
}

// Does the merge on encoded bytes alone, without touching the client store. None means that there
// is nothing to add and the stored bytes can stay. Bytes that do not decode count as an empty
// index, so the result then holds only what was listed.
std::optional<std::string> index_bytes_with_unknown_cloud_archives(
    std::string_view stored, const std::vector<CloudArchiveMeta>& listed, ArchiveSource source) {
  auto index = decode_cloud_archive_index(stored);
  std::vector<CloudArchiveMeta> kept = index ? std::move(*index) : std::vector<CloudArchiveMeta>{};
  if (!add_unknown_cloud_archives(kept, listed, source)) return std::nullopt;
  return encode_cloud_archive_index(kept);
}

// Compares ids only. With a and b in `asked` and b and c in `listed`, the result is a. An archive
// that is missing from `asked` is never reported, so one indexed after those bytes were taken is
// not mistaken for a deleted one.
std::set<std::string, std::less<>> archives_gone_from_cloud(std::string_view asked,
                                                            const std::vector<CloudArchiveMeta>& listed) {
  auto index = decode_cloud_archive_index(asked);
  // An index that does not decode gives an empty set, so nothing is forgotten on the strength of
  // unreadable bytes.
  if (!index || index->empty()) return {};
  std::unordered_set<std::string_view> kept;
  kept.reserve(listed.size());
  for (const auto& meta : listed) kept.insert(meta.id);
  std::set<std::string, std::less<>> gone;
  for (auto& meta : *index) {
    // The id can be moved out because the decoded index is local and this is its last use.
    if (!kept.contains(meta.id)) gone.insert(std::move(meta.id));
  }
  return gone;
}

// Returns a copy of the encoded index, or an empty string when nothing is stored.
// store_merged_cloud_index treats a missing value the same way, so the result can be passed to it
// as `before`.
std::string stored_cloud_index_bytes(ArchiveSource source) {
  const std::string* stored = app_client_store::stored_bytes(cloud_index_key(source));
  return stored ? *stored : std::string();
}

// Stores a merge that was worked out from `before`, provided the index has not changed since.
// `merged` must be the encoded result for those bytes.
void store_merged_cloud_index(ArchiveSource source, std::string_view before, std::string merged,
                              const std::vector<CloudArchiveMeta>& listed) {
  const std::string* now = app_client_store::stored_bytes(cloud_index_key(source));
  if ((now ? std::string_view(*now) : std::string_view()) == before) {
    app_client_store::set_encoded_value(cloud_index_key(source), std::move(merged));
    return;
  }
  // The index changed in the meantime, and storing `merged` would undo that change. The listed
  // archives are added to the current index instead, which is saved only if it grew.
  auto index = load_cloud_archive_index(source);
  if (add_unknown_cloud_archives(index, listed, source)) save_cloud_archive_index(source, index);
}

// Drops the id from both of the source's lists; the request goes no further than the device.
// Saving the shorter archive list also removes the body file, and a list that did not hold the id
// is not written again.
void forget_archive_on_device(ArchiveSource source, std::string_view id) {
  auto entries = load_archive_entries(source);
  if (std::erase_if(entries, [&](const ArchiveEntry& entry) { return entry.id == id; }) > 0)
    save_archive_entries(source, entries);
  auto index = load_cloud_archive_index(source);
  if (std::erase_if(index, [&](const CloudArchiveMeta& meta) { return meta.id == id; }) > 0)
    save_cloud_archive_index(source, index);
}

bool has_archives(ArchiveSource source) {
  return !load_archive_entries(source).empty() || !load_cloud_archive_index(source).empty();
}

// Counts over all three sources, including archives that were refused by the service for their
// size, as long as they are not marked synced.
std::size_t device_only_archive_count() {
  std::size_t count = 0;
  for (ArchiveSource source : kArchiveSources) {
    for (const ArchiveEntry& entry : load_archive_entries(source)) {
      if (!entry.cloud_synced) ++count;
    }
  }
  return count;
}

// Encodes the entries alone: an archive with a body file is represented by the file's name and
// stamp, not by its messages. encode_archive_chats puts the messages in.
std::string encode_archive_entries(const std::vector<ArchiveEntry>& entries) {
  return entries_record(entries).SerializeAsString();
}

std::expected<std::vector<ArchiveEntry>, std::string> decode_archive_entries(std::string_view bytes,
                                                                             ArchiveSource source) {
  pb::ArchiveChatsList list;
  if (!list.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    return std::unexpected(std::string("not an ArchiveChatsList"));
  return entries_of(list, source);
}

// The result has the same record type as encode_archive_entries but no body files, so
// decode_archive_entries would read its archives as entries with inline bodies.
std::string encode_archive_chats(const std::vector<ArchiveChat>& chats) {
  return list_record(chats).SerializeAsString();
}

std::expected<std::vector<ArchiveChat>, std::string> decode_archive_chats(std::string_view bytes,
                                                                          ArchiveSource source) {
  pb::ArchiveChatsList list;
  if (!list.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    return std::unexpected(std::string("not an ArchiveChatsList"));
  return chats_of(list, source);
}

std::string encode_cloud_archive_index(const std::vector<CloudArchiveMeta>& index) {
  return index_record(index).SerializeAsString();
}

std::expected<std::vector<CloudArchiveMeta>, std::string> decode_cloud_archive_index(std::string_view bytes) {
  pb::CloudArchiveMetaList list;
  if (!list.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    return std::unexpected(std::string("not a CloudArchiveMetaList"));
  return metas_of(list);
}

// The checksum as 16 hex digits, then the length in bytes: a checksum of 255 over 10 bytes gives
// "00000000000000ff-10". The length keeps texts of different size apart even if their checksums
// meet.
std::string imported_file_fingerprint(std::string_view text) {
  BodyChecksum hash;
  hash.add(text);
  return fmt::format("{:016x}-{}", hash.value(), text.size());
}

// Tells when the file was last imported, whether or not its chats still exist; kept_import_of_file
// checks that as well.
std::optional<std::int64_t> file_imported_at(ArchiveSource source, std::string_view fingerprint) {
  const auto record = app_client_store::get_value<pb::ImportedFilesRecord>(imported_files_key(source));
  if (!record) return std::nullopt;
  const auto found = record->imported_at().find(std::string(fingerprint));
  if (found == record->imported_at().end()) return std::nullopt;
  return found->second;
}

// Notes the time and the chats made under the same fingerprint, in two maps that
// kept_import_of_file reads together. Importing a file again replaces both.
void remember_imported_file(ArchiveSource source, const std::string& fingerprint, std::int64_t at,
                            const std::vector<ArchiveEntry>& chats) {
  auto record = app_client_store::get_value<pb::ImportedFilesRecord>(imported_files_key(source))
                    .value_or(pb::ImportedFilesRecord());
  (*record.mutable_imported_at())[fingerprint] = at;
  pb::ImportedChatsRecord& made = (*record.mutable_chats())[fingerprint];
  // The record may be left from an earlier import of the same file; without clearing it, the new
  // chats would be added after the old ones.
  made.clear_chats();
  for (const ArchiveEntry& chat : chats) {
    pb::ImportedChatRecord& one = *made.add_chats();
    one.set_title(chat.title);
    one.set_message_count(chat.message_count);
  }
  app_client_store::set_value(imported_files_key(source), record);
}

// Gives the import time only while at least one chat made from the file is still in the archive
// list or the cloud index. Chats are matched by title and message count, as the record holds no
// ids: if "Family" with 120 messages was made and an archive with that title and count exists, the
// time is returned.
std::optional<std::int64_t> kept_import_of_file(ArchiveSource source, std::string_view fingerprint) {
  const auto record = app_client_store::get_value<pb::ImportedFilesRecord>(imported_files_key(source));
  if (!record) return std::nullopt;
  const auto at = record->imported_at().find(std::string(fingerprint));
  const auto made = record->chats().find(std::string(fingerprint));
  // Both maps must know the file: a time without a record of its chats gives none, as there is
  // nothing to look for.
  if (at == record->imported_at().end() || made == record->chats().end()) return std::nullopt;
  std::set<std::pair<std::string, std::uint32_t>> wanted;
  for (const auto& chat : made->second.chats()) wanted.emplace(chat.title(), chat.message_count());
  if (wanted.empty()) return std::nullopt;
  for (const ArchiveEntry& entry : load_archive_entries(source)) {
    if (wanted.contains({entry.title, entry.message_count})) return at->second;
  }
  // An archive that is no longer on the device may still have a cloud copy, where the title is
  // called display_name.
  for (const CloudArchiveMeta& meta : load_cloud_archive_index(source)) {
    if (wanted.contains({meta.display_name, meta.message_count})) return at->second;
  }
  return std::nullopt;
}

// Lists the ids of all copies of one upload, with the id of `meta` itself last. That id is added
// even if `listed` does not contain it, so the result is never empty.
std::vector<std::string> cloud_copies_of(const CloudArchiveMeta& meta,
                                         const std::vector<CloudArchiveMeta>& listed) {
  const std::string copy = upload_copy_key(meta);
  std::vector<std::string> ids;
  for (const CloudArchiveMeta& other : listed) {
    if (other.id != meta.id && other.source == meta.source && upload_copy_key(other) == copy)
      ids.push_back(other.id);
  }
  ids.push_back(meta.id);
  return ids;
}

// Takes a set of ids, such as archives_gone_from_cloud returns, out of the source's lists. A list
// is saved only if something was erased from it, so an empty set writes nothing.
void forget_cloud_archives(ArchiveSource source, const std::set<std::string, std::less<>>& ids) {
  auto index = load_cloud_archive_index(source);
  if (std::erase_if(index, [&](const CloudArchiveMeta& meta) { return ids.contains(meta.id); }) > 0)
    save_cloud_archive_index(source, index);
  // A copy fetched for the chat view would otherwise stay as a local archive
  // of a cloud archive that no longer exists.
  auto entries = load_archive_entries(source);
  // Matches by id, so it reaches fetched copies, which carry the cloud id; an archive stored under
  // an id of its own stays. Saving the list also removes the erased entries' body files.
  if (std::erase_if(entries, [&](const ArchiveEntry& entry) { return ids.contains(entry.id); }) > 0)
    save_archive_entries(source, entries);
}

}  // namespace tavik::archives
