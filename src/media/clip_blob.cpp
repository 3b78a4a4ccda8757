#include "src/media/clip_blob.h"

#include "src/media/media_blob.h"
#include "src/models/client_nonce.h"

namespace tavik::media {

namespace {

void append_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string build_clip_blob(std::uint32_t width, std::uint32_t height, std::uint32_t fps_num,
                            std::uint32_t fps_den, std::span<const RgbaFrame> frames) {
  const std::size_t frame_bytes = std::size_t{width} * height * 4;
  std::string blob;
  blob.reserve(20 + frames.size() * frame_bytes);
  append_u32(blob, static_cast<std::uint32_t>(frames.size()));
  append_u32(blob, width);
  append_u32(blob, height);
  append_u32(blob, fps_num);
  append_u32(blob, fps_den);
  for (const RgbaFrame& frame : frames)
    blob.append(reinterpret_cast<const char*>(frame.pixels.data()), frame.pixels.size());
  return blob;
}

std::string ClipBlobWriteError::status_text() const {
  if (kind == Kind::NameRejected) return "bridge id rejected";
  return "bridge write failed: " + text;
}

std::expected<ClipBlobFile, ClipBlobWriteError> write_clip_blob_as(const std::filesystem::path& folder,
                                                                   std::string name, std::string_view bytes) {
  if (!is_media_blob_name(name))
    return std::unexpected(ClipBlobWriteError{ClipBlobWriteError::Kind::NameRejected, "not a blob name"});
  if (auto written = write_media_blob(folder, name, bytes); !written)
    return std::unexpected(ClipBlobWriteError{ClipBlobWriteError::Kind::WriteFailed, written.error()});
  std::filesystem::path path = folder / name;
  return ClipBlobFile{std::move(name), std::move(path)};
}

std::expected<ClipBlobFile, ClipBlobWriteError> write_clip_blob(std::string_view bytes) {
  return write_clip_blob_as(app_media_bridge_dir(), models::new_client_nonce(), bytes);
}

}  // namespace tavik::media
