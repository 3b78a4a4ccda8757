#pragma once
// The clip blob: a decoded clip as one file for the page's player. A 20-byte
// little-endian header (u32 frame count, width, height, fps numerator,
// denominator) and then every frame's RGBA bytes, width × height × 4 each,
// rows from the top with no padding. It is written into the media blob
// folder under a fresh name and read by the page at "appmedia://blob/<name>".

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "src/media/rgba_frame.h"

namespace tavik::media {

// The blob's bytes: exactly 20 + frames.size() × width × height × 4. The
// count is the number of frames given (the decoded ones, which may differ
// from the container's count); each frame must already hold width × height
// × 4 bytes.
std::string build_clip_blob(std::uint32_t width, std::uint32_t height, std::uint32_t fps_num,
                            std::uint32_t fps_den, std::span<const RgbaFrame> frames);

struct ClipBlobFile {
  std::string name;  // for "appmedia://blob/<name>"
  std::filesystem::path path;
};

struct ClipBlobWriteError {
  enum class Kind { NameRejected, WriteFailed };
  Kind kind = Kind::WriteFailed;
  std::string text;  // the write error's text

  // What the player shows behind "error: ": "bridge id rejected", or
  // "bridge write failed: " followed by the write error.
  std::string status_text() const;
};

// Stores the blob under a fresh client nonce in the media blob folder
// (created when missing), replacing any file of that name; the page then
// sees the old bytes or the new ones, never a part. The caller deletes the
// file when the clip is done with.
std::expected<ClipBlobFile, ClipBlobWriteError> write_clip_blob(std::string_view bytes);

// The same with the folder and the name given (the name is checked with the
// blob-name rule first).
std::expected<ClipBlobFile, ClipBlobWriteError> write_clip_blob_as(const std::filesystem::path& folder,
                                                                   std::string name, std::string_view bytes);

}  // namespace tavik::media
