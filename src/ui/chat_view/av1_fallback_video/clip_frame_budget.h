#pragma once
// What all clip players hold together. A playing clip holds its bytes and a
// decoder with its pictures (clip_frames.h) and decodes a frame each time the
// page paints one, so each player costs memory and a share of a core: at
// most kMaxHeldClips players play at once, together within kHeldClipBytes.
// A clip that starts counts what its header announces (at most
// kMaxClipHeldBytes) until it is opened and says what it holds, and the
// players that started first give their place up to make room: they go back
// to their poster. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavik::chat_view::av1_fallback_video {

inline constexpr std::size_t kMaxHeldClips = 4;
inline constexpr std::uint64_t kHeldClipBytes = std::uint64_t{192} << 20;

// The bookkeeping, apart from the players.
class ClipFrameBudget {
 public:
  ClipFrameBudget(std::uint64_t max_bytes, std::size_t max_clips)
      : max_bytes_(max_bytes), max_clips_(max_clips) {}

  // Clip `id` starts, counted at `bytes`. Gives the clips, oldest first, that
  // must drop their frames so that all held stay within the bounds; they are
  // no longer counted.
  std::vector<std::uint64_t> start(std::uint64_t id, std::uint64_t bytes);
  // What clip `id`'s frames hold, once decoded.
  void settle(std::uint64_t id, std::uint64_t bytes);
  // Clip `id` has let its frames go (unknown ids are ignored).
  void end(std::uint64_t id);

  std::uint64_t held_bytes() const;
  // The clips held, oldest first.
  std::vector<std::uint64_t> held() const;

 private:
  struct Held {
    std::uint64_t id;
    std::uint64_t bytes;
  };
  std::uint64_t max_bytes_;
  std::size_t max_clips_;
  std::vector<Held> held_;  // in the order they started
};

// A player's place in the program's budget, for as long as its frames live,
// counted at `bytes` until it settles. Starting it may drop the oldest
// players' frames: their `on_drop` runs (after the budget is updated), and
// they end their hold.
class ClipFrameHold {
 public:
  ClipFrameHold(std::uint64_t bytes, std::function<void()> on_drop);
  ClipFrameHold(const ClipFrameHold&) = delete;
  ClipFrameHold& operator=(const ClipFrameHold&) = delete;
  ~ClipFrameHold();
  void settle(std::uint64_t bytes);

 private:
  std::uint64_t id_;
};

namespace testing {
// The program's budget as it stands.
const ClipFrameBudget& clip_frame_budget();
}  // namespace testing

}  // namespace tavik::chat_view::av1_fallback_video
