#pragma once
// The decoded video of calls for the page: each bound element id keeps only
// its newest frame (JPEG, at most 640×480), numbered from one sequence. The
// host serves them as "appmedia://call-frame/<id>?after=<seq>", each request
// held until a newer frame comes; page/call_frames.js draws them on the
// tile's canvas ("<id>-frame"). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::call_webrtc_native {

struct CallFrame {
  std::uint64_t seq = 0;
  std::string jpeg;
};

class CallFrameStore {
 public:
  void publish(const std::string& element_id, std::string jpeg);
  // The stream of that id ended: its frame goes, its waiters get none.
  void forget(const std::string& element_id);
  // Answers with the id's frame once it is newer than `after`: at once, when
  // one is published, or with none after `wait_ms`.
  void next_after(const std::string& element_id, std::uint64_t after,
                  std::function<void(std::optional<CallFrame>)> answer, std::int64_t wait_ms = 2000);

 private:
  struct Waiter {
    std::string element_id;
    std::uint64_t after = 0;
    std::function<void(std::optional<CallFrame>)> answer;
  };
  void settle(const std::string& element_id);

  std::uint64_t seq_ = 0;
  std::map<std::string, CallFrame> frames_;
  std::vector<std::shared_ptr<Waiter>> waiters_;
};

// The program's store.
CallFrameStore& call_frame_store();

// The page script that draws the frames (window.__tcCallFrames).
extern const std::string_view kCallFramesScript;

// Tells the page to draw `element_id`'s frames, or to stop; nothing when no
// page is installed. A page that comes back after its web process ended is
// told again of every bound id (veltra/page_life.h), so a running call's
// tiles draw again.
void bind_call_frames(const std::string& element_id);
void unbind_call_frames(const std::string& element_id);
// The ids bound now.
std::set<std::string> bound_call_frames();

}  // namespace tavik::call_webrtc_native
