#pragma once
// The messages of stored archives, kept apart from the client store: the
// store is read whole at start, and an archive may hold millions of
// messages that only its chat view and its upload need. Each archive's
// messages are one file in the body folder, written once and never changed;
// the source's stored list (archive_store.h) names the file beside the
// archive's title, count and dates.
//
// A body is the stored form of an ArchiveChatRecord that holds only its
// messages (field 6), so a body is also what an earlier version kept inline
// in the list. Writing, reading and walking a body touch no global state and
// are meant for the worker pool; the folder is chosen on the main thread.

#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

// "archives" beside the client store's database; without a database (tests)
// a folder of this process under the system's temporary folder. Main thread.
std::filesystem::path archive_body_folder();

namespace testing {
// Makes archive_body_folder() answer `folder` (empty: the default again).
void use_archive_body_folder(std::filesystem::path folder);
}  // namespace testing

// 64-bit FNV-1a of bytes given in pieces: the same bytes in any pieces give
// the same value. The checksum of a body file (BodyStamp).
class BodyChecksum {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 1099511628211ull;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Writes one body a message at a time into a new file of the folder,
// encoding each record by hand into one reused buffer that goes to the file
// 64 KiB at a time, so a large import never holds its encoded messages in
// memory and makes nothing per message. The file is removed again unless
// finish() succeeded.
class ArchiveBodyWriter {
 public:
  static std::expected<ArchiveBodyWriter, std::string> create(const std::filesystem::path& folder);
  ArchiveBodyWriter(ArchiveBodyWriter&& other) noexcept;
  ArchiveBodyWriter& operator=(ArchiveBodyWriter&&) = delete;
  ~ArchiveBodyWriter();

  void add(const ArchiveMessageView& message);
  std::uint32_t count() const { return count_; }
  // Closes the file after syncing it to the disk; its name (the entry's
  // body_file), or why it failed.
  std::expected<std::string, std::string> finish();
  // The length and checksum of what was written (the entry's body_stamp
  // once finish() succeeded).
  BodyStamp stamp() const { return BodyStamp{.size = size_, .checksum = checksum_.value()}; }

 private:
  ArchiveBodyWriter(std::filesystem::path path, std::string name, std::FILE* file)
      : path_(std::move(path)), name_(std::move(name)), file_(file) {}
  void write_buffer();
  std::filesystem::path path_;
  std::string name_;
  std::FILE* file_ = nullptr;
  std::string buffer_;  // encoded records not yet written, reused
  std::uint32_t count_ = 0;
  std::uint64_t size_ = 0;
  BodyChecksum checksum_;
  bool failed_ = false;
  bool finished_ = false;
};

// Writes the messages as a new body file; its name.
std::expected<std::string, std::string> write_archive_body(const std::filesystem::path& folder,
                                                           const std::vector<ArchiveMessage>& messages);

// The bytes of the entry's body: its file, or the inline body of an entry an
// earlier version stored. A body file is read only when it is a regular file
// of the folder (a link is never followed) and, when the entry keeps its
// stamp, of that length with that checksum; anything else fails, naming
// what is wrong: the body is damaged.
std::expected<std::string, std::string> read_archive_body(const std::filesystem::path& folder,
                                                          const ArchiveEntry& entry);

// Every message of a body, decoded.
std::expected<std::vector<ArchiveMessage>, std::string> decode_archive_body(std::string_view bytes);

// Calls `each` with every message of a body in order, decoding one at a
// time; `each` returns false to stop. Fails on bytes that are no body.
std::expected<void, std::string> for_each_body_message(std::string_view bytes,
                                                       const std::function<bool(ArchiveMessage&&)>& each);

// Reads one body a message at a time: a body file a piece at a time (a
// quarter MiB and the message in hand), so an upload or a walk of a large
// archive never holds its whole body; or bytes in hand (an inline body).
class ArchiveBodyReader {
 public:
  // The entry's body: its file, or the inline body of an entry an earlier
  // version stored. The file is checked as read_archive_body checks it: a
  // regular file of the folder of its stamp's length on opening, and its
  // checksum once it has been read to its end (next() fails there).
  static std::expected<ArchiveBodyReader, std::string> open(const std::filesystem::path& folder,
                                                            const ArchiveEntry& entry);
  static ArchiveBodyReader of_bytes(std::string bytes);
  ArchiveBodyReader(ArchiveBodyReader&&) noexcept;
  ArchiveBodyReader& operator=(ArchiveBodyReader&&) noexcept;
  ~ArchiveBodyReader();

  // The next message; none once the body has ended. Fails on bytes that are
  // no body (a file cut inside a message included) or a file that cannot be
  // read.
  std::expected<std::optional<ArchiveMessage>, std::string> next();
  // Back to the first message.
  std::expected<void, std::string> rewind();

 private:
  struct State;
  explicit ArchiveBodyReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The stored form of the messages as one body (what write_archive_body
// writes).
std::string encode_archive_body(const std::vector<ArchiveMessage>& messages);

// Removes a body file of the folder; a missing one is no error.
void remove_archive_body(const std::filesystem::path& folder, std::string_view name);

// Removes each body file of the folder that `named` does not hold and that
// was last written before this process started: what a run that ended
// mid-import or mid-fetch left. A body this run is writing, not yet named by
// an entry, stays. For the worker pool.
void remove_unnamed_archive_bodies(const std::filesystem::path& folder,
                                   const std::set<std::string, std::less<>>& named);

// Removes the whole folder (sign-out).
void remove_archive_bodies(const std::filesystem::path& folder);

// Moves the body file `name` from one folder to another (made when missing);
// false when the name is not a body's or the file could not be moved.
bool move_archive_body(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string_view name);

}  // namespace tavik::archives
