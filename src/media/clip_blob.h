#pragma once
// The clip blobs: a decoded clip as files for the page's player, so that the
// page reads a frame only when it first paints it. The header blob holds 20
// little-endian bytes (u32 frame count, width, height, fps numerator,
// denominator); frame i is a blob of its own, width × height × 4 RGBA bytes
// (rows from the top, no padding), named the header's name followed by i as
// 8 lower-case hexadecimal digits. All lie in the media blob folder and the
// page reads them at "appmedia://blob/<name>". Any thread.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "src/media/rgba_frame.h"

namespace tavik::media {

struct ClipBlobHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t fps_num = 0;
  std::uint32_t fps_den = 0;
};

// The header blob's 20 bytes.
std::string clip_blob_header(const ClipBlobHeader& header, std::uint32_t frame_count);

// The blob name of frame `index` of the clip named `name`.
std::string clip_frame_blob_name(std::string_view name, std::uint32_t index);

// A clip's blobs on disk.
struct ClipBlobFiles {
  std::filesystem::path folder;
  std::string name;  // the header's, for "appmedia://blob/<name>"
  std::uint32_t frame_count = 0;
  bool operator==(const ClipBlobFiles&) const = default;
};

struct ClipBlobWriteError {
  enum class Kind { NameRejected, WriteFailed };
  Kind kind = Kind::WriteFailed;
  std::string text;  // the write error's text

  // What the player shows behind "error: ": "bridge id rejected", or
  // "bridge write failed: " followed by the write error.
  std::string status_text() const;
};

// Writes a clip's blobs one frame at a time, as they are decoded: frame i
// when it is added, the header (which names them all) when it finishes. Until
// it finishes, going away deletes what it wrote. Move-only; one thread at a
// time.
class ClipBlobWriter {
 public:
  // Refuses a name unless it is a blob name that leaves room for the
  // frames' 8 digits; writes nothing yet.
  static std::expected<ClipBlobWriter, ClipBlobWriteError> open(std::filesystem::path folder,
                                                                std::string name);

  ClipBlobWriter(ClipBlobWriter&& other) noexcept;
  ClipBlobWriter& operator=(ClipBlobWriter&&) = delete;
  ~ClipBlobWriter();

  // Writes the frame's pixels as the next frame blob; a failed write deletes
  // what this writer wrote.
  std::expected<void, ClipBlobWriteError> add(const RgbaFrame& frame);
  // Writes the header over the frames added; the files are the caller's
  // from then on (delete_clip_blobs). A failed write deletes them.
  std::expected<ClipBlobFiles, ClipBlobWriteError> finish(const ClipBlobHeader& header);
  std::uint32_t frame_count() const { return files_.frame_count; }

 private:
  explicit ClipBlobWriter(ClipBlobFiles files) : files_(std::move(files)) {}
  ClipBlobWriteError fail(std::string text);

  ClipBlobFiles files_;
  bool owned_ = true;
};

// A writer under a fresh client nonce in the media blob folder (created when
// missing).
std::expected<ClipBlobWriter, ClipBlobWriteError> open_clip_blobs();

// Writes the header and every frame (each must hold header.width ×
// header.height × 4 bytes) into `folder` under `name`, replacing files of
// those names; the page sees a file's old bytes or its new ones, never a
// part. A name is refused unless it is a blob name that leaves room for the
// frames' 8 digits. A failed write deletes what this call wrote. The caller
// deletes the files when the clip is done with (delete_clip_blobs).
std::expected<ClipBlobFiles, ClipBlobWriteError> write_clip_blobs_as(const std::filesystem::path& folder,
                                                                     std::string name,
                                                                     const ClipBlobHeader& header,
                                                                     std::span<const RgbaFrame> frames);

// Deletes the header and frame files; errors are ignored.
void delete_clip_blobs(const ClipBlobFiles& files);

}  // namespace tavik::media
