/*
 * Hands the decoded pictures of a call to the page. A published frame replaces the last one of its
 * element id and answers the requests waiting for something newer; a request that finds nothing
 * newer is parked as a waiter until a frame, the end of the stream or its timeout answers it.
 * Apart from the store, a set of bound ids says which canvases the page draws, and is replayed
 * when the page reloads. Both are static and unlocked, so their callers must share one thread.
 */
#include "src/ui/call_webrtc_native/call_frames.h"

#include <algorithm>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "veltra/page_life.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"

namespace tavik::call_webrtc_native {

// One sequence serves all ids, so an id's numbers rise but may have gaps: 4 for one tile, 5 for
// another, 6 for the first again.
void CallFrameStore::publish(const std::string& element_id, std::string jpeg) {
  frames_[element_id] = CallFrame{++seq_, std::move(jpeg)};
  settle(element_id);
}

void CallFrameStore::forget(const std::string& element_id) {
  frames_.erase(element_id);
  // Waiters leave the list before any is answered, because an answer may ask for the next frame at
  // once and so change `waiters_` during the walk.
  std::vector<std::shared_ptr<Waiter>> ended;
  std::erase_if(waiters_, [&](const std::shared_ptr<Waiter>& w) {
    if (w->element_id != element_id) return false;
    ended.push_back(w);
    return true;
  });
  for (const auto& w : ended) w->answer(std::nullopt);
}

void CallFrameStore::settle(const std::string& element_id) {
  const auto frame = frames_.find(element_id);
  if (frame == frames_.end()) return;
  std::vector<std::shared_ptr<Waiter>> ready;
  std::erase_if(waiters_, [&](const std::shared_ptr<Waiter>& w) {
    // Only a strictly newer frame counts: a waiter with `after` 6 stays parked at frame 6 and is
    // answered by 7.
    if (w->element_id != element_id || frame->second.seq <= w->after) return false;
    ready.push_back(w);
    return true;
  });
  for (const auto& w : ready) w->answer(frame->second);
}

void CallFrameStore::next_after(const std::string& element_id, std::uint64_t after,
                                std::function<void(std::optional<CallFrame>)> answer, std::int64_t wait_ms) {
  const auto frame = frames_.find(element_id);
  if (frame != frames_.end() && frame->second.seq > after) {
    answer(frame->second);
    return;
  }
  auto waiter = std::make_shared<Waiter>(Waiter{element_id, after, std::move(answer)});
  waiters_.push_back(waiter);
  // The timer holds the waiter weakly, so one already answered is freed without waiting for it.
  // The list is searched as well, so that no waiter is answered twice.
  veltra::spawn_detached(
      [](CallFrameStore* store, std::weak_ptr<Waiter> weak, std::int64_t ms) -> veltra::Task<void> {
        co_await veltra::sleep(ms);
        auto waiter = weak.lock();
        if (!waiter) co_return;
        const auto at = std::ranges::find(store->waiters_, waiter);
        if (at == store->waiters_.end()) co_return;
        store->waiters_.erase(at);
        waiter->answer(std::nullopt);
      }(this, waiter, wait_ms));
}

CallFrameStore& call_frame_store() {
  // Belongs to the program run: frames of the call running now.
  static CallFrameStore store;
  return store;
}

namespace {

// The whole script goes along with every call, so the method exists even in a page that has just
// been loaded.
void tell_page(const char* method, const std::string& element_id) {
  if (veltra::DocumentInstallation::current() == nullptr) return;
  // The id goes in JSON-quoted: the page is never handed code from a stream id.
  const std::string script = std::string(kCallFramesScript) + "\nwindow.__tcCallFrames." + method + "(" +
                             nlohmann::json(element_id).dump() + ");";
  veltra::evaluate(script);
}

// The element ids whose frames the page draws now: a page that comes back
// after its web process ended has forgotten them, and is told again.
struct BoundFrames {
  std::set<std::string> ids;
  std::uint64_t listener = 0;
};
BoundFrames& bound_frames() {
  // Belongs to the program run, as the page does.
  static BoundFrames bound;
  return bound;
}

void bind_again_after_reload() {
  for (const std::string& id : bound_frames().ids) tell_page("bind", id);
}

}  // namespace

void bind_call_frames(const std::string& element_id) {
  BoundFrames& bound = bound_frames();
  // Zero means not yet listening; one listener serves all ids for the rest of the run.
  if (bound.listener == 0) bound.listener = veltra::listen_for_page_reloads(bind_again_after_reload);
  bound.ids.insert(element_id);
  tell_page("bind", element_id);
}

void unbind_call_frames(const std::string& element_id) {
  bound_frames().ids.erase(element_id);
  tell_page("unbind", element_id);
}

std::set<std::string> bound_call_frames() { return bound_frames().ids; }

}  // namespace tavik::call_webrtc_native
