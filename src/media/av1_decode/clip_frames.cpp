/*
 * Turns a clip's bytes into a source that gives frames by index, and keeps a process-wide table of
 * such sources by name. Opening parses, checks the limits and decodes one frame, so a bad clip can
 * fail before it is published. Asking for a frame then drives the forward-only stream, whose count
 * of frames given is the source's position. A source's mutex covers its decoding; the table has
 * its own, held just for lookups and changes.
 */
#include "src/media/av1_decode/clip_frames.h"

#include <functional>
#include <map>
#include <utility>

namespace tavik::media {

namespace {

constexpr std::uint64_t kReferencePictures = 8;

std::uint64_t held_for(std::uint64_t bytes, std::uint64_t pixels) {
  // A 32×16 clip counts its bytes + 2048 for the RGBA frame + 6144 for the reference pictures (8 ×
  // 512 × 3 / 2).
  return bytes + pixels * 4 + kReferencePictures * pixels * 3 / 2;
}

struct Published {
  std::mutex mutex;
  // The transparent comparison lets find() take a string_view without building a string.
  std::map<std::string, std::shared_ptr<ClipFrameSource>, std::less<>> sources;
};

Published& published() {
  static Published all;
  return all;
}

}  // namespace

std::expected<std::shared_ptr<ClipFrameSource>, std::string> ClipFrameSource::open(std::string bytes,
                                                                                   DecodeBudget limits) {
  std::shared_ptr<ClipFrameSource> source(new ClipFrameSource());
  // The bytes must reach their final place before parsing, since the clip's payloads are views
  // into them.
  source->bytes_ = std::move(bytes);
  auto failed = [](const std::string& text) { return std::unexpected("decode failed: " + text); };
  auto clip = parse_tva1(source->bytes_);
  if (!clip) return failed(clip.error());
  source->clip_ = std::move(*clip);
  auto stream = open_clip_stream(source->clip_, limits);
  if (!stream) return failed(stream.error());
  source->stream_.emplace(std::move(*stream));
  std::string first;
  std::uint32_t width = 0, height = 0;
  auto given = source->stream_->next_into(first, width, height);
  if (!given) return failed(given.error());
  if (!*given) return std::unexpected("decoded clip has no frames");
  if (width != source->clip_.width || height != source->clip_.height)
    return std::unexpected("decoded frame size mismatch");
  source->first_ = std::move(first);
  return source;
}

std::uint64_t ClipFrameSource::held_bytes() const {
  return held_for(bytes_.size(), std::uint64_t{clip_.width} * clip_.height);
}

std::uint64_t ClipFrameSource::announced_held_bytes(std::string_view bytes) {
  return held_for(bytes.size(), tva1_announced_pixels(bytes));
}

std::expected<bool, std::string> ClipFrameSource::frame(std::uint32_t index, std::string& out) {
  std::lock_guard lock(mutex_);
  failure_.reset();
  // Frame 0 was already decoded by open(), so the first ask for it costs a move and no rewind.
  if (first_ && index == 0 && stream_->given() == 1) {
    out = std::move(*first_);
    first_.reset();
    return true;
  }
  first_.reset();
  // With three frames given, asking for index 1 rewinds, decodes frame 0 into the scratch buffer
  // and frame 1 into `out`.
  if (index < stream_->given()) {
    if (auto rewound = stream_->rewind(); !rewound) {
      failure_ = "decode failed: " + rewound.error();
      return std::unexpected(std::move(rewound.error()));
    }
  }
  std::uint32_t width = 0, height = 0;
  while (stream_->given() <= index) {
    auto next = stream_->next_into(stream_->given() == index ? out : skipped_, width, height);
    if (!next) {
      failure_ = "decode failed: " + next.error();
      return std::unexpected(std::move(next.error()));
    }
    if (!*next) return false;
  }
  return true;
}

std::optional<std::string> ClipFrameSource::failure() {
  std::lock_guard lock(mutex_);
  return failure_;
}

void publish_clip_frames(const std::string& name, std::shared_ptr<ClipFrameSource> source) {
  Published& all = published();
  std::lock_guard lock(all.mutex);
  all.sources[name] = std::move(source);
}

void withdraw_clip_frames(std::string_view name) {
  // Declared before the lock, so it is destroyed after the unlock and a decoder closing here holds
  // up no other lookup.
  std::shared_ptr<ClipFrameSource> gone;  // let go outside the lock
  Published& all = published();
  std::lock_guard lock(all.mutex);
  if (auto found = all.sources.find(name); found != all.sources.end()) {
    gone = std::move(found->second);
    all.sources.erase(found);
  }
}

std::shared_ptr<ClipFrameSource> published_clip_frames(std::string_view name) {
  Published& all = published();
  std::lock_guard lock(all.mutex);
  auto found = all.sources.find(name);
  return found == all.sources.end() ? nullptr : found->second;
}

std::size_t testing::published_clip_count() {
  Published& all = published();
  std::lock_guard lock(all.mutex);
  return all.sources.size();
}

}  // namespace tavik::media
