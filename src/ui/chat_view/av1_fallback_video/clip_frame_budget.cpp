/*
 * Decides which players may keep a clip. ClipFrameBudget is plain bookkeeping in start order;
 * ClipFrameHold ties an entry in the one shared budget to an object's lifetime and calls back the
 * players whose entries were dropped to make room.
 */
#include "src/ui/chat_view/av1_fallback_video/clip_frame_budget.h"

#include <algorithm>
#include <map>
#include <utility>

#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"

namespace tavik::chat_view::av1_fallback_video {

std::vector<std::uint64_t> ClipFrameBudget::start(std::uint64_t id, std::uint64_t bytes) {
  std::vector<std::uint64_t> dropped;
  auto over = [&] { return held_.size() + 1 > max_clips_ || held_bytes() + bytes > max_bytes_; };
  // Stops at an empty list, so a clip larger than the whole bound still starts, alone. With a
  // bound of 100, clips of 45 and 45 both go for one of 60, since 45 + 60 is still too much.
  while (!held_.empty() && over()) {
    dropped.push_back(held_.front().id);
    held_.erase(held_.begin());
  }
  held_.push_back({id, bytes});
  return dropped;
}

// Changes the count without dropping anything; a larger size takes effect at the next start.
void ClipFrameBudget::settle(std::uint64_t id, std::uint64_t bytes) {
  for (Held& clip : held_)
    if (clip.id == id) clip.bytes = bytes;
}

void ClipFrameBudget::end(std::uint64_t id) {
  std::erase_if(held_, [id](const Held& clip) { return clip.id == id; });
}

std::uint64_t ClipFrameBudget::held_bytes() const {
  std::uint64_t sum = 0;
  for (const Held& clip : held_) sum += clip.bytes;
  return sum;
}

std::vector<std::uint64_t> ClipFrameBudget::held() const {
  std::vector<std::uint64_t> ids;
  for (const Held& clip : held_) ids.push_back(clip.id);
  return ids;
}

namespace {

struct Holds {
  ClipFrameBudget budget{kHeldClipBytes, kMaxHeldClips};
  std::map<std::uint64_t, std::function<void()>> on_drop;
  std::uint64_t next_id = 0;
};

Holds& holds() {
  static Holds all;
  return all;
}

}  // namespace

ClipFrameHold::ClipFrameHold(std::uint64_t bytes, std::function<void()> on_drop) {
  Holds& all = holds();
  // Ids start at 1 and are not reused, so a dropped hold's late calls cannot touch a newer one.
  id_ = ++all.next_id;
  const std::vector<std::uint64_t> dropped = all.budget.start(id_, std::min(bytes, kMaxClipHeldBytes));
  all.on_drop.emplace(id_, std::move(on_drop));
  // Taken out first: a callback may end other holds, this one's included.
  std::vector<std::function<void()>> calls;
  for (std::uint64_t id : dropped) {
    if (auto found = all.on_drop.find(id); found != all.on_drop.end()) {
      calls.push_back(std::move(found->second));
      all.on_drop.erase(found);
    }
  }
  for (const auto& call : calls)
    if (call) call();
}

ClipFrameHold::~ClipFrameHold() {
  // For a dropped hold both entries are already gone, and both calls do nothing.
  holds().budget.end(id_);
  holds().on_drop.erase(id_);
}

void ClipFrameHold::settle(std::uint64_t bytes) { holds().budget.settle(id_, bytes); }

const ClipFrameBudget& testing::clip_frame_budget() { return holds().budget; }

}  // namespace tavik::chat_view::av1_fallback_video
