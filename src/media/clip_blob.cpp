/*
 * Writes a decoded clip to disk as one blob per frame and a header blob, and takes the files away
 * again if the clip is not completed. A writer is opened on a checked name, takes frames in order
 * and ends with the header. The running frame count serves as the next frame's index, as the
 * header's count and as the list of what to delete, so it must match the files written. Ownership
 * passes to the caller only when the header is on disk.
 */
#include "src/media/clip_blob.h"

#include <fmt/format.h>

#include <system_error>
#include <utility>

#include "src/media/media_blob.h"
#include "src/models/client_nonce.h"

namespace tavik::media {

namespace {

// Must match the {:08x} in clip_frame_blob_name; eight digits hold any 32-bit index, so the names
// keep one length.
constexpr std::size_t kFrameDigits = 8;
// Must not exceed the limit in is_media_blob_name, or frame writes would be refused after open had
// accepted the name.
constexpr std::size_t kMaxBlobName = 64;

void append_u32(std::string& out, std::uint32_t value) {
  // Shifting fixes the byte order whatever the host's: 24000 (0x5dc0) becomes c0 5d 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void remove_blob(const std::filesystem::path& folder, const std::string& name) {
  // The error_code overload reports a failure instead of throwing, which matters because the
  // writer's destructor comes through here.
  std::error_code ignored;
  std::filesystem::remove(folder / name, ignored);
}

}  // namespace

std::string clip_blob_header(const ClipBlobHeader& header, std::uint32_t frame_count) {
  std::string bytes;
  bytes.reserve(20);
  append_u32(bytes, frame_count);
  append_u32(bytes, header.width);
  append_u32(bytes, header.height);
  append_u32(bytes, header.fps_num);
  append_u32(bytes, header.fps_den);
  return bytes;
}

std::string clip_frame_blob_name(std::string_view name, std::uint32_t index) {
  return fmt::format("{}{:08x}", name, index);
}

std::string ClipBlobWriteError::status_text() const {
  if (kind == Kind::NameRejected) return "bridge id rejected";
  return "bridge write failed: " + text;
}

std::expected<ClipBlobWriter, ClipBlobWriteError> ClipBlobWriter::open(std::filesystem::path folder,
                                                                       std::string name) {
  // 56 characters plus 8 make 64 and pass; 57 are refused. The folder is not looked at, so a
  // missing one shows at the first write.
  if (!is_media_blob_name(name) || name.size() + kFrameDigits > kMaxBlobName)
    return std::unexpected(ClipBlobWriteError{ClipBlobWriteError::Kind::NameRejected, "not a blob name"});
  return ClipBlobWriter(ClipBlobFiles{std::move(folder), std::move(name), 0});
}

// The source gives up ownership, or its destructor would delete the files the new writer goes on
// with.
ClipBlobWriter::ClipBlobWriter(ClipBlobWriter&& other) noexcept
    : files_(std::move(other.files_)), owned_(std::exchange(other.owned_, false)) {}

ClipBlobWriter::~ClipBlobWriter() {
  if (owned_) delete_clip_blobs(files_);
}

ClipBlobWriteError ClipBlobWriter::fail(std::string text) {
  // Deleted before the count is reset, since the count says which frames exist.
  delete_clip_blobs(files_);
  files_.frame_count = 0;
  return ClipBlobWriteError{ClipBlobWriteError::Kind::WriteFailed, std::move(text)};
}

std::expected<void, ClipBlobWriteError> ClipBlobWriter::add(const RgbaFrame& frame) {
  const std::string frame_name = clip_frame_blob_name(files_.name, files_.frame_count);
  auto written = write_media_blob(
      files_.folder, frame_name,
      std::string_view(reinterpret_cast<const char*>(frame.pixels.data()), frame.pixels.size()));
  if (!written) return std::unexpected(fail(std::move(written.error())));
  // Counted only after the write succeeded, so a failed frame is not among those deleted.
  ++files_.frame_count;
  return {};
}

std::expected<ClipBlobFiles, ClipBlobWriteError> ClipBlobWriter::finish(const ClipBlobHeader& header) {
  if (auto written =
          write_media_blob(files_.folder, files_.name, clip_blob_header(header, files_.frame_count));
      !written)
    return std::unexpected(fail(std::move(written.error())));
  owned_ = false;
  return files_;
}

std::expected<ClipBlobFiles, ClipBlobWriteError> write_clip_blobs_as(const std::filesystem::path& folder,
                                                                     std::string name,
                                                                     const ClipBlobHeader& header,
                                                                     std::span<const RgbaFrame> frames) {
  auto writer = ClipBlobWriter::open(folder, std::move(name));
  if (!writer) return std::unexpected(std::move(writer.error()));
  // The frames first: the header names them all, so it goes last.
  for (const RgbaFrame& frame : frames)
    if (auto added = writer->add(frame); !added) return std::unexpected(std::move(added.error()));
  return writer->finish(header);
}

std::expected<ClipBlobWriter, ClipBlobWriteError> open_clip_blobs() {
  return ClipBlobWriter::open(app_media_bridge_dir(), models::new_client_nonce());
}

void delete_clip_blobs(const ClipBlobFiles& files) {
  // Without a name the path below would be the folder itself.
  if (files.name.empty()) return;
  for (std::uint32_t i = 0; i < files.frame_count; ++i)
    remove_blob(files.folder, clip_frame_blob_name(files.name, i));
  remove_blob(files.folder, files.name);
}

}  // namespace tavik::media
