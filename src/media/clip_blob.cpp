#include "src/media/clip_blob.h"

#include <fmt/format.h>

#include <system_error>

#include "src/media/media_blob.h"
#include "src/models/client_nonce.h"

namespace tavik::media {

namespace {

constexpr std::size_t kFrameDigits = 8;
constexpr std::size_t kMaxBlobName = 64;

void append_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void remove_blob(const std::filesystem::path& folder, const std::string& name) {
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

std::expected<ClipBlobFiles, ClipBlobWriteError> write_clip_blobs_as(const std::filesystem::path& folder,
                                                                     std::string name,
                                                                     const ClipBlobHeader& header,
                                                                     std::span<const RgbaFrame> frames) {
  if (!is_media_blob_name(name) || name.size() + kFrameDigits > kMaxBlobName)
    return std::unexpected(ClipBlobWriteError{ClipBlobWriteError::Kind::NameRejected, "not a blob name"});
  ClipBlobFiles files{folder, std::move(name), 0};
  auto fail = [&](std::string text) {
    delete_clip_blobs(files);
    return std::unexpected(ClipBlobWriteError{ClipBlobWriteError::Kind::WriteFailed, std::move(text)});
  };
  // The frames first: the header names them all, so it goes last.
  for (const RgbaFrame& frame : frames) {
    const std::string frame_name = clip_frame_blob_name(files.name, files.frame_count);
    auto written = write_media_blob(
        folder, frame_name,
        std::string_view(reinterpret_cast<const char*>(frame.pixels.data()), frame.pixels.size()));
    if (!written) return fail(std::move(written.error()));
    ++files.frame_count;
  }
  if (auto written = write_media_blob(folder, files.name, clip_blob_header(header, files.frame_count));
      !written)
    return fail(std::move(written.error()));
  return files;
}

std::expected<ClipBlobFiles, ClipBlobWriteError> write_clip_blobs(const ClipBlobHeader& header,
                                                                  std::span<const RgbaFrame> frames) {
  return write_clip_blobs_as(app_media_bridge_dir(), models::new_client_nonce(), header, frames);
}

void delete_clip_blobs(const ClipBlobFiles& files) {
  if (files.name.empty()) return;
  for (std::uint32_t i = 0; i < files.frame_count; ++i)
    remove_blob(files.folder, clip_frame_blob_name(files.name, i));
  remove_blob(files.folder, files.name);
}

}  // namespace tavik::media
