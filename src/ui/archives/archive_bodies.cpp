#include "src/ui/archives/archive_bodies.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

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

// One message as field 6 of an ArchiveChatRecord: bodies are these records
// one after another, which protobuf reads as one record of all messages.
void encode_message(const ArchiveMessage& m, std::string& out) {
  pb::ArchiveChatRecord one;
  auto& record = *one.add_messages();
  record.set_id(m.id);
  record.set_timestamp(m.timestamp);
  record.set_time_label(m.time_label);
  record.set_sender(m.sender);
  record.set_body(m.body);
  record.set_is_system(m.is_system);
  if (m.media_label) record.set_media_label(*m.media_label);
  if (m.reply_to_id) record.set_reply_to_id(*m.reply_to_id);
  out.clear();
  one.AppendToString(&out);
}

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

bool skip(std::string_view& in, std::size_t n) {
  if (in.size() < n) return false;
  in.remove_prefix(n);
  return true;
}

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
  return ArchiveBodyWriter(std::move(path), std::move(name), file);
}

ArchiveBodyWriter::ArchiveBodyWriter(ArchiveBodyWriter&& other) noexcept
    : path_(std::move(other.path_)),
      name_(std::move(other.name_)),
      file_(std::exchange(other.file_, nullptr)),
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

void ArchiveBodyWriter::add(const ArchiveMessage& message) {
  if (failed_ || file_ == nullptr) return;
  encode_message(message, record_);
  if (std::fwrite(record_.data(), 1, record_.size(), file_) != record_.size()) failed_ = true;
  ++count_;
}

std::expected<std::string, std::string> ArchiveBodyWriter::finish() {
  if (file_ == nullptr) return std::unexpected(std::string("the body was already finished"));
  const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !flushed || !closed) return std::unexpected(fmt::format("cannot write {}", path_.string()));
  finished_ = true;
  return name_;
}

std::expected<std::string, std::string> write_archive_body(const std::filesystem::path& folder,
                                                           const std::vector<ArchiveMessage>& messages) {
  auto writer = ArchiveBodyWriter::create(folder);
  if (!writer) return std::unexpected(std::move(writer.error()));
  for (const auto& message : messages) writer->add(message);
  return writer->finish();
}

std::expected<std::string, std::string> read_archive_body(const std::filesystem::path& folder,
                                                          const ArchiveEntry& entry) {
  if (entry.body_file.empty()) return entry.inline_body;
  if (!safe_name(entry.body_file)) return std::unexpected(fmt::format("bad body name {}", entry.body_file));
  const std::filesystem::path path = folder / entry.body_file;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(fmt::format("cannot open {}", path.string()));
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::unexpected(fmt::format("cannot read {}: {}", path.string(), ec.message()));
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    return std::unexpected(fmt::format("cannot read {}", path.string()));
  return bytes;
}

std::expected<void, std::string> for_each_body_message(std::string_view bytes,
                                                       const std::function<bool(ArchiveMessage&&)>& each) {
  constexpr std::string_view kBroken = "the archive's messages do not decode";
  pb::ArchiveMessageRecord record;
  while (!bytes.empty()) {
    std::uint64_t tag = 0;
    if (!read_varint(bytes, tag)) return std::unexpected(std::string(kBroken));
    const std::uint64_t field = tag >> 3;
    switch (tag & 7) {
      case 0: {
        std::uint64_t ignored = 0;
        if (!read_varint(bytes, ignored)) return std::unexpected(std::string(kBroken));
        break;
      }
      case 1:
        if (!skip(bytes, 8)) return std::unexpected(std::string(kBroken));
        break;
      case 5:
        if (!skip(bytes, 4)) return std::unexpected(std::string(kBroken));
        break;
      case 2: {
        std::uint64_t length = 0;
        if (!read_varint(bytes, length) || length > bytes.size())
          return std::unexpected(std::string(kBroken));
        const std::string_view slice = bytes.substr(0, static_cast<std::size_t>(length));
        bytes.remove_prefix(static_cast<std::size_t>(length));
        if (field != 6) break;
        record.Clear();
        if (!record.ParseFromArray(slice.data(), static_cast<int>(slice.size())))
          return std::unexpected(std::string(kBroken));
        if (!each(message_of(record))) return {};
        break;
      }
      default:
        return std::unexpected(std::string(kBroken));
    }
  }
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
  std::string record;
  for (const auto& message : messages) {
    encode_message(message, record);
    out += record;
  }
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
