#pragma once
// The archives kept in the client store, one pair of keys per source:
//   "app.chat.archives.<word>"              ArchiveChatsList: the chats kept on
//                                           this device (imported and not yet
//                                           uploaded, or fetched copies), each
//                                           without its messages, which its
//                                           body file holds (archive_bodies.h)
//   "app.chat.archives_cloud_index.<word>"  CloudArchiveMetaList: the archives
//                                           this device uploaded and has not
//                                           deleted, in insertion order
// A missing key or bytes that do not decode read as an empty list (the store
// reports the decode failure once on standard error). Every save writes the
// key, an empty list as an empty value; nothing here removes a key. Sign-out
// removes them with the other "app." keys. Main thread only.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

// The source's list without messages; each entry's source is the one asked
// for, whatever the stored record says. An archive stored inline by an
// earlier version keeps its messages in `inline_body`.
std::vector<ArchiveEntry> load_archive_entries(ArchiveSource source);
// Writes the list; the body files of entries that left it are removed.
void save_archive_entries(ArchiveSource source, const std::vector<ArchiveEntry>& entries);

// Whole chats, their bodies read or written on the calling thread: for small
// lists (tests, tools). The screens and tasks use the entries and read a
// body on the worker pool.
std::vector<ArchiveChat> load_archive_chats(ArchiveSource source);
void save_archive_chats(ArchiveSource source, const std::vector<ArchiveChat>& chats);

// A fingerprint of a picked file's transcript text (64-bit FNV-1a, in hex):
// the same file picked again gives the same one. Any thread.
std::string imported_file_fingerprint(std::string_view text);
// When the file with this fingerprint was last imported from the source on
// this account (Unix seconds), if it ever was.
std::optional<std::int64_t> file_imported_at(ArchiveSource source, std::string_view fingerprint);
// Notes that the file was imported from the source at `at` and made `chats`.
void remember_imported_file(ArchiveSource source, const std::string& fingerprint, std::int64_t at,
                            const std::vector<ArchiveEntry>& chats);
// When the file was imported, if a chat that import made is still kept (in
// the source's list or its cloud index, known by its title and message
// count whatever id it has now): importing it again would make a second
// copy. None for a file never imported, one whose chats were all deleted
// since, or one an earlier version noted without its chats.
std::optional<std::int64_t> kept_import_of_file(ArchiveSource source, std::string_view fingerprint);

// Writes the chat's messages as a new body file of `folder` and gives its
// entry, naming that file. Any thread.
std::expected<ArchiveEntry, std::string> store_archive_body(const std::filesystem::path& folder,
                                                            const ArchiveChat& chat);

// The entry of a chat (its messages counted, not kept) and the chat of an
// entry with its messages.
ArchiveEntry entry_of(const ArchiveChat& chat);
ArchiveChat chat_of(const ArchiveEntry& entry, std::vector<ArchiveMessage> messages);

std::vector<CloudArchiveMeta> load_cloud_archive_index(ArchiveSource source);
void save_cloud_archive_index(ArchiveSource source, const std::vector<CloudArchiveMeta>& index);
// Drops every entry with the descriptor's id and appends the descriptor.
void upsert_cloud_archive_index(ArchiveSource source, const CloudArchiveMeta& meta);
// What two copies of one upload share: a service that kept a retried
// upload twice lists both, alike in all but their ids and times (source,
// name, counts and size).
std::string upload_copy_key(const CloudArchiveMeta& meta);
// Replaces in the source's index every descriptor with the id of `meta` or
// its copy key by `meta`: an upload's answer, in place of a copy an earlier
// try's lost answer left listed.
void index_one_copy(ArchiveSource source, const CloudArchiveMeta& meta);
// Appends to `index` each descriptor of `listed` of the source (by its key
// word) whose id the index does not hold yet, in listed order, a repeated id
// once and a copy of an upload already there (upload_copy_key) not at all;
// linear in both. Whether it added any. Any thread.
bool add_unknown_cloud_archives(std::vector<CloudArchiveMeta>& index,
                                const std::vector<CloudArchiveMeta>& listed, ArchiveSource source);
// The stored bytes of a source's index with what add_unknown_cloud_archives
// adds from `listed`, encoded as save_cloud_archive_index stores them; none
// when it adds nothing. Bytes that do not decode are read as an empty index,
// as load_cloud_archive_index reads them. Any thread.
std::optional<std::string> index_bytes_with_unknown_cloud_archives(
    std::string_view stored, const std::vector<CloudArchiveMeta>& listed, ArchiveSource source);
// The source's index as stored (empty when there is none), for
// index_bytes_with_unknown_cloud_archives off the main thread.
std::string stored_cloud_index_bytes(ArchiveSource source);
// Stores `merged`, made from the index's bytes `before`, as the source's
// index; when the index was written since `before` was read (an upload's
// descriptor, a delete), `listed` is merged into what it holds now instead,
// which keeps that write.
void store_merged_cloud_index(ArchiveSource source, std::string_view before, std::string merged,
                              const std::vector<CloudArchiveMeta>& listed);

// The ids of the index stored as `asked` (its bytes when the cloud list was
// asked for) that `listed` lacks: archives deleted since, on another device.
// Linear in both. Any thread.
std::set<std::string, std::less<>> archives_gone_from_cloud(std::string_view asked,
                                                            const std::vector<CloudArchiveMeta>& listed);

// The ids of every cloud copy that one row of `meta` stands for: those of
// `listed` (the service's list) alike to it by upload_copy_key, then its own.
std::vector<std::string> cloud_copies_of(const CloudArchiveMeta& meta,
                                         const std::vector<CloudArchiveMeta>& listed);

// Drops the archives with these ids from the source's cloud index, and a
// copy of one fetched to this device from its list (its body goes with it).
void forget_cloud_archives(ArchiveSource source, const std::set<std::string, std::less<>>& ids);

// Drops the archive from the source's list (its body file goes with it) and
// from its cloud index; nothing is sent.
void forget_archive_on_device(ArchiveSource source, std::string_view id);

// Whether the user has archives of the source: in its list or in its index
// (an uploaded chat is only in the index).
bool has_archives(ArchiveSource source);

// How many imported chats of every source are only on this device: in a
// list and not cloud_synced (an upload still to go through, or one the
// service refused for its size). Sign-out would remove them.
std::size_t device_only_archive_count();

// The stored forms as bytes, for the store above and for tests. A message's
// media label and reply are written whenever present, even when empty or 0;
// otherwise empty texts, zeros and false are left out.
std::string encode_archive_entries(const std::vector<ArchiveEntry>& entries);
// The list as an earlier version stored it, every chat's messages inline;
// the entry reader still takes it.
std::string encode_archive_chats(const std::vector<ArchiveChat>& chats);
std::expected<std::vector<ArchiveChat>, std::string> decode_archive_chats(std::string_view bytes,
                                                                          ArchiveSource source);
std::expected<std::vector<ArchiveEntry>, std::string> decode_archive_entries(std::string_view bytes,
                                                                             ArchiveSource source);
std::string encode_cloud_archive_index(const std::vector<CloudArchiveMeta>& index);
std::expected<std::vector<CloudArchiveMeta>, std::string> decode_cloud_archive_index(std::string_view bytes);

}  // namespace tavik::archives
