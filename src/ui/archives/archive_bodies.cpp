#include "src/ui/archives/archive_bodies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <google/protobuf/io/coded_stream.h>

#include "client_store/durable_medium.h"
#include "client_store/init.h"
#include "src/models/client_nonce.h"
#include "src/ui/archives/proto/archive_records.pb.h"

namespace tavik::archives {

namespace {

namespace pb = store;

constexpr std::string_view kSuffix = ".body";

// Set as the program loads: bodies written before it are an earlier run's.
const std::filesystem::file_time_type kRunStarted = std::filesystem::file_time_type::clock::now();

std::optional<std::filesystem::path>& folder_override() {
  static std::optional<std::filesystem::path> folder;  // tests only; the process's, not an account's
  return folder;
}

// Bodies are ArchiveMessageRecords, each as field 6 of an ArchiveChatRecord,
// one after another, which protobuf reads as one record of all messages. They
// are written here by hand, byte for byte as protobuf writes them (fields in
// the order of their numbers, a proto3 field at its default left out, the two
// optional fields whenever present), so an import makes no protobuf object
// per message.
constexpr char kMessagesTag = 0x32;  // ArchiveChatRecord.messages, length-delimited

using google::protobuf::io::CodedOutputStream;

std::size_t varint_size(std::uint64_t value) { return CodedOutputStream::VarintSize64(value); }

char* put_varint(char* p, std::uint64_t value) {
  return reinterpret_cast<char*>(
      CodedOutputStream::WriteVarint64ToArray(value, reinterpret_cast<std::uint8_t*>(p)));
}

std::size_t bytes_field_size(std::string_view value) { return 1 + varint_size(value.size()) + value.size(); }

char* put_bytes_field(char* p, char tag, std::string_view value) {
  *p++ = tag;
  p = put_varint(p, value.size());
  if (!value.empty()) std::memcpy(p, value.data(), value.size());
  return p + value.size();
}

// Appends one message's record to `out`.
void encode_message(const ArchiveMessageView& m, std::string& out) {
  // An int64 is written as its 64-bit two's complement: ten bytes when negative.
  const auto timestamp = static_cast<std::uint64_t>(m.timestamp);
  std::size_t inner = 0;
  if (m.id != 0) inner += 1 + varint_size(m.id);
  if (timestamp != 0) inner += 1 + varint_size(timestamp);
  if (!m.time_label.empty()) inner += bytes_field_size(m.time_label);
  if (!m.sender.empty()) inner += bytes_field_size(m.sender);
  if (!m.body.empty()) inner += bytes_field_size(m.body);
  if (m.is_system) inner += 2;
  if (m.media_label) inner += bytes_field_size(*m.media_label);
  if (m.reply_to_id) inner += 1 + varint_size(*m.reply_to_id);

  const std::size_t at = out.size();
  out.resize(at + 1 + varint_size(inner) + inner);
  char* p = out.data() + at;
  *p++ = kMessagesTag;
  p = put_varint(p, inner);
  if (m.id != 0) {
    *p++ = 0x08;
    p = put_varint(p, m.id);
  }
  if (timestamp != 0) {
    *p++ = 0x10;
    p = put_varint(p, timestamp);
  }
  if (!m.time_label.empty()) p = put_bytes_field(p, 0x1A, m.time_label);
  if (!m.sender.empty()) p = put_bytes_field(p, 0x22, m.sender);
  if (!m.body.empty()) p = put_bytes_field(p, 0x2A, m.body);
  if (m.is_system) {
    *p++ = 0x30;
    *p++ = 0x01;
  }
  if (m.media_label) p = put_bytes_field(p, 0x3A, *m.media_label);
  if (m.reply_to_id) {
    *p++ = 0x40;
    p = put_varint(p, *m.reply_to_id);
  }
}

// What a body writer gathers before it hands its bytes to the file: large
// enough that the writes cost nothing beside the encoding, small enough not
// to count beside the text an import holds.
constexpr std::size_t kWriteChunk = std::size_t{64} << 10;

ArchiveMessage message_of(pb::ArchiveMessageRecord& m) {
  return ArchiveMessage{
      .id = m.id(),
      .timestamp = m.timestamp(),
      .time_label = std::move(*m.mutable_time_label()),
      .sender = std::move(*m.mutable_sender()),
      .body = std::move(*m.mutable_body()),
      .is_system = m.is_system(),
      .media_label = m.has_media_label() ? std::optional<std::string>(std::move(*m.mutable_media_label()))
                                         : std::nullopt,
      .reply_to_id = m.has_reply_to_id() ? std::optional<std::uint32_t>(m.reply_to_id()) : std::nullopt};
}

bool read_varint(std::string_view& in, std::uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64 && !in.empty(); shift += 7) {
    const auto byte = static_cast<std::uint8_t>(in.front());
    in.remove_prefix(1);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// One top-level field at the front of a body's bytes: a message, another
// field (skipped), bytes that end inside the field, or bytes that are no
// body.
enum class Field { Message, Skipped, Short, Broken };

// The longest message record a body may hold (protobuf reads no more).
constexpr std::uint64_t kLongestRecord = 0x7FFFFFFF;

Field take_varint(std::string_view& in, std::uint64_t& value) {
  std::string_view at = in;
  if (read_varint(at, value)) {
    in = at;
    return Field::Skipped;
  }
  return in.size() >= 10 ? Field::Broken : Field::Short;
}

// Takes the field at the front of `bytes`; a message is decoded into
// `record`. Short leaves `bytes` as it was, with `wanted` the length the
// field needs (as far as its front tells; at least one more byte).
Field take_field(std::string_view& bytes, pb::ArchiveMessageRecord& record, std::size_t& wanted) {
  std::string_view in = bytes;
  wanted = bytes.size() + 1;
  std::uint64_t tag = 0;
  if (Field f = take_varint(in, tag); f != Field::Skipped) return f;
  std::uint64_t length = 0;
  switch (tag & 7) {
    case 0: {
      std::uint64_t ignored = 0;
      if (Field f = take_varint(in, ignored); f != Field::Skipped) return f;
      break;
    }
    case 1:
      length = 8;
      break;
    case 5:
      length = 4;
      break;
    case 2:
      if (Field f = take_varint(in, length); f != Field::Skipped) return f;
      if (length > kLongestRecord) return Field::Broken;
      break;
    default:
      return Field::Broken;
  }
  if (in.size() < length) {
    wanted = (bytes.size() - in.size()) + static_cast<std::size_t>(length);
    return Field::Short;
  }
  const std::string_view slice = in.substr(0, static_cast<std::size_t>(length));
  in.remove_prefix(static_cast<std::size_t>(length));
  bytes = in;
  if ((tag & 7) != 2 || (tag >> 3) != 6) return Field::Skipped;
  record.Clear();
  if (!record.ParseFromArray(slice.data(), static_cast<int>(slice.size()))) return Field::Broken;
  return Field::Message;
}

constexpr std::string_view kBrokenBody = "the archive's messages do not decode";

// What a reader takes from its file at a time.
constexpr std::size_t kReadPiece = std::size_t{256} << 10;

bool safe_name(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

std::filesystem::path archive_body_folder() {
  if (folder_override()) return *folder_override();
  if (auto name = app_client_store::db_name()) {
    if (auto path = app_client_store::database_path(*name)) return path->parent_path() / "archives";
  }
  return std::filesystem::temp_directory_path() / fmt::format("tavik-archives-{}", ::getpid());
}

void testing::use_archive_body_folder(std::filesystem::path folder) {
  if (folder.empty()) {
    folder_override().reset();
  } else {
    folder_override() = std::move(folder);
  }
}

std::expected<ArchiveBodyWriter, std::string> ArchiveBodyWriter::create(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::unexpected(fmt::format("cannot make {}: {}", folder.string(), ec.message()));
  std::string name = models::new_client_nonce() + std::string(kSuffix);
  std::filesystem::path path = folder / name;
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) return std::unexpected(fmt::format("cannot create {}", path.string()));
  ArchiveBodyWriter writer(std::move(path), std::move(name), file);
  writer.buffer_.reserve(2 * kWriteChunk);
  return writer;
}

ArchiveBodyWriter::ArchiveBodyWriter(ArchiveBodyWriter&& other) noexcept
    : path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      file_(std::exchange(other.file_, nullptr)),
      buffer_(std::move(other.buffer_)),
      count_(other.count_),
      failed_(other.failed_),
      finished_(std::exchange(other.finished_, true)) {}

ArchiveBodyWriter::~ArchiveBodyWriter() {
  if (file_ != nullptr) std::fclose(file_);
  if (!finished_) {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
}

void ArchiveBodyWriter::add(const ArchiveMessageView& message) {
  if (failed_ || file_ == nullptr) return;
  encode_message(message, buffer_);
  if (buffer_.size() >= kWriteChunk) write_buffer();
  ++count_;
}

void ArchiveBodyWriter::write_buffer() {
  if (!failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
  checksum_.add(buffer_);
  size_ += buffer_.size();
  buffer_.clear();
}

std::expected<std::string, std::string> ArchiveBodyWriter::finish() {
  if (file_ == nullptr) return std::unexpected(std::string("the body was already finished"));
  write_buffer();
  const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !flushed || !closed) return std::unexpected(fmt::format("cannot write {}", path_.string()));
  // The file's name in the folder is synced too, so the body is there when
  // the entry naming it is.
  if (const int dir = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  finished_ = true;
  return name_;
}

std::expected<std::string, std::string> write_archive_body(const std::filesystem::path& folder,
                                                           const std::vector<ArchiveMessage>& messages) {
  auto writer = ArchiveBodyWriter::create(folder);
  if (!writer) return std::unexpected(std::move(writer.error()));
  for (const auto& message : messages) writer->add(ArchiveMessageView(message));
  return writer->finish();
}

namespace {

struct OpenedBody {
  int fd;
  std::uint64_t size;
};

// The entry's body file opened for reading, when it is a regular file of the
// folder (a link is never followed) of the length its stamp gives.
std::expected<OpenedBody, std::string> open_body_file(const std::filesystem::path& path,
                                                      const ArchiveEntry& entry) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(fmt::format("cannot open {}: {}", path.string(), std::strerror(errno)));
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!regular) {
    ::close(fd);
    return std::unexpected(fmt::format("{} is not a regular file", path.string()));
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (entry.body_stamp && entry.body_stamp->size != size) {
    ::close(fd);
    return std::unexpected(
        fmt::format("{} holds {} bytes, {} were written", path.string(), size, entry.body_stamp->size));
  }
  return OpenedBody{fd, size};
}

std::string not_as_written(const std::filesystem::path& path) {
  return fmt::format("{} does not hold the bytes written", path.string());
}

}  // namespace

std::expected<std::string, std::string> read_archive_body(const std::filesystem::path& folder,
                                                          const ArchiveEntry& entry) {
  if (entry.body_file.empty()) return entry.inline_body;
  if (!safe_name(entry.body_file)) return std::unexpected(fmt::format("bad body name {}", entry.body_file));
  const std::filesystem::path path = folder / entry.body_file;
  auto opened = open_body_file(path, entry);
  if (!opened) return std::unexpected(std::move(opened.error()));
  const auto [fd, size] = *opened;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != bytes.size()) return std::unexpected(fmt::format("cannot read {}", path.string()));
  if (entry.body_stamp) {
    BodyChecksum checksum;
    checksum.add(bytes);
    if (checksum.value() != entry.body_stamp->checksum) return std::unexpected(not_as_written(path));
  }
  return bytes;
}

std::expected<void, std::string> for_each_body_message(std::string_view bytes,
                                                       const std::function<bool(ArchiveMessage&&)>& each) {
  pb::ArchiveMessageRecord record;
  std::size_t wanted = 0;
  while (!bytes.empty()) {
    switch (take_field(bytes, record, wanted)) {
      case Field::Message:
        if (!each(message_of(record))) return {};
        break;
      case Field::Skipped:
        break;
      case Field::Short:
      case Field::Broken:
        return std::unexpected(std::string(kBrokenBody));
    }
  }
  return {};
}

struct ArchiveBodyReader::State {
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Close> file;  // none for bytes in hand
  std::filesystem::path path;
  std::uint64_t file_size = 0;
  std::uint64_t unread = 0;  // of the file
  // The checksum the file was written with, when its entry keeps it, and
  // that of the bytes read so far.
  std::optional<std::uint64_t> written_checksum;
  BodyChecksum checksum;
  std::string buffer;  // the bytes in hand; for a file, a window onto it
  std::size_t at = 0;  // the next field's place in `buffer`
  pb::ArchiveMessageRecord record;

  // Makes `buffer` hold at least `wanted` bytes from `at` on; false when
  // the file ends first or cannot be read.
  std::expected<bool, std::string> fill(std::size_t wanted) {
    if (!file) return false;
    buffer.erase(0, at);
    at = 0;
    if (wanted > buffer.size() + unread) return false;
    while (buffer.size() < wanted) {
      const std::size_t piece = static_cast<std::size_t>(
          std::min<std::uint64_t>(unread, std::max(kReadPiece, wanted - buffer.size())));
      const std::size_t had = buffer.size();
      buffer.resize(had + piece);
      const std::size_t got = std::fread(buffer.data() + had, 1, piece, file.get());
      buffer.resize(had + got);
      unread -= got;
      if (got < piece) return std::unexpected(fmt::format("cannot read {}", path.string()));
      checksum.add(std::string_view(buffer).substr(had));
      if (unread == 0 && written_checksum && checksum.value() != *written_checksum)
        return std::unexpected(not_as_written(path));
    }
    return true;
  }
};

ArchiveBodyReader::ArchiveBodyReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
ArchiveBodyReader::ArchiveBodyReader(ArchiveBodyReader&&) noexcept = default;
ArchiveBodyReader& ArchiveBodyReader::operator=(ArchiveBodyReader&&) noexcept = default;
ArchiveBodyReader::~ArchiveBodyReader() = default;

std::expected<ArchiveBodyReader, std::string> ArchiveBodyReader::open(const std::filesystem::path& folder,
                                                                      const ArchiveEntry& entry) {
  if (entry.body_file.empty()) return of_bytes(entry.inline_body);
  if (!safe_name(entry.body_file)) return std::unexpected(fmt::format("bad body name {}", entry.body_file));
  auto state = std::make_unique<State>();
  state->path = folder / entry.body_file;
  auto opened = open_body_file(state->path, entry);
  if (!opened) return std::unexpected(std::move(opened.error()));
  state->file.reset(::fdopen(opened->fd, "rb"));
  if (!state->file) {
    ::close(opened->fd);
    return std::unexpected(fmt::format("cannot open {}", state->path.string()));
  }
  state->file_size = opened->size;
  state->unread = state->file_size;
  if (entry.body_stamp) state->written_checksum = entry.body_stamp->checksum;
  return ArchiveBodyReader(std::move(state));
}

ArchiveBodyReader ArchiveBodyReader::of_bytes(std::string bytes) {
  auto state = std::make_unique<State>();
  state->buffer = std::move(bytes);
  return ArchiveBodyReader(std::move(state));
}

std::expected<std::optional<ArchiveMessage>, std::string> ArchiveBodyReader::next() {
  State& s = *state_;
  for (;;) {
    std::string_view rest(s.buffer.data() + s.at, s.buffer.size() - s.at);
    std::size_t wanted = 1;
    if (rest.empty() && s.unread == 0) return std::nullopt;
    if (!rest.empty()) {
      const std::size_t before = rest.size();
      const Field field = take_field(rest, s.record, wanted);
      s.at += before - rest.size();
      if (field == Field::Message) return message_of(s.record);
      if (field == Field::Skipped) continue;
      if (field == Field::Broken) return std::unexpected(std::string(kBrokenBody));
    }
    auto filled = s.fill(wanted);
    if (!filled) return std::unexpected(std::move(filled.error()));
    if (!*filled) return std::unexpected(std::string(kBrokenBody));  // it ends inside a message
  }
}

std::expected<void, std::string> ArchiveBodyReader::rewind() {
  State& s = *state_;
  s.at = 0;
  if (!s.file) return {};
  if (std::fseek(s.file.get(), 0, SEEK_SET) != 0)
    return std::unexpected(fmt::format("cannot read {}", s.path.string()));
  s.buffer.clear();
  s.unread = s.file_size;
  s.checksum = BodyChecksum();
  return {};
}

std::expected<std::vector<ArchiveMessage>, std::string> decode_archive_body(std::string_view bytes) {
  std::vector<ArchiveMessage> messages;
  // The records are counted first (a walk of their lengths), so the list is
  // made once at its size instead of grown and copied.
  std::size_t count = 0;
  for (std::string_view rest = bytes; !rest.empty();) {
    std::uint64_t tag = 0, length = 0;
    if (!read_varint(rest, tag) || (tag & 7) != 2 || !read_varint(rest, length) || length > rest.size())
      break;
    rest.remove_prefix(static_cast<std::size_t>(length));
    count += (tag >> 3) == 6;
  }
  messages.reserve(count);
  auto walked = for_each_body_message(bytes, [&](ArchiveMessage&& message) {
    messages.push_back(std::move(message));
    return true;
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  return messages;
}

std::string encode_archive_body(const std::vector<ArchiveMessage>& messages) {
  std::string out;
  for (const auto& message : messages) encode_message(ArchiveMessageView(message), out);
  return out;
}

void remove_archive_body(const std::filesystem::path& folder, std::string_view name) {
  if (!safe_name(name)) return;
  std::error_code ec;
  std::filesystem::remove(folder / name, ec);
}

void remove_unnamed_archive_bodies(const std::filesystem::path& folder,
                                   const std::set<std::string, std::less<>>& named) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(kSuffix) || named.contains(name)) continue;
    std::error_code time_error;
    const auto written = it->last_write_time(time_error);
    if (time_error || written >= kRunStarted) continue;
    std::error_code removed;
    std::filesystem::remove(it->path(), removed);
  }
}

void remove_archive_bodies(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

bool move_archive_body(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string_view name) {
  if (!safe_name(name)) return false;
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  if (ec) return false;
  std::filesystem::rename(from / name, to / name, ec);
  return !ec;
}

}  // namespace tavik::archives
