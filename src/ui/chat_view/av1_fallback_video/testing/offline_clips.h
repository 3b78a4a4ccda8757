#pragma once
// For the tests of screens that show clips: while an OfflineClips lives, the
// clip player downloads nothing; each clip it asks for is recorded and its
// download fails as offline, so the player shows its error footer.

#include <expected>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"

namespace tavik::chat_view::av1_fallback_video::testing {

class OfflineClips {
 public:
  OfflineClips()
      : previous_(set_clip_player_ports(ClipPlayerPorts{
            .download = [this](std::string url, std::function<void(const std::string&)>)
                -> veltra::Task<std::expected<resumable_download::MediaBytes, std::string>> {
              asked_.push_back(url);
              co_return std::unexpected("fetch failed: offline");
            },
            .store = {},
            .open = {},
        })) {}
  ~OfflineClips() { set_clip_player_ports(std::move(previous_)); }
  OfflineClips(const OfflineClips&) = delete;
  OfflineClips& operator=(const OfflineClips&) = delete;

  // The clips asked for, in order.
  const std::vector<std::string>& asked() const { return asked_; }

 private:
  std::vector<std::string> asked_;
  ClipPlayerPorts previous_;
};

}  // namespace tavik::chat_view::av1_fallback_video::testing
