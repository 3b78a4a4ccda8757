#pragma once
// FakeCallMedia: call media that runs no peer. Each opened peer is a
// FakeScript the test answers as the engine would (page_send of events), and
// what the driver sent is its received() list.
//
//   veltra::testing::FakeCallMedia media;
//   veltra::CallMediaInstallation installed{media};
//   ... the driver opens a peer ...
//   media.last()->page_send({{"t", "media_ready"}, {"audio", true}, {"video", false}});

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "veltra/call_media.h"
#include "veltra/testing/fake_document.h"

namespace veltra::testing {

class FakeCallMedia final : public CallMedia {
 public:
  std::shared_ptr<ScriptEvaluator> open_peer(const CallPeerConfig& config) override {
    configs_.push_back(config);
    auto peer = std::make_shared<FakeScript>(config.kind);
    peers_.push_back(peer);
    if (on_open_) on_open_(*peer);
    return peer;
  }
  void stop_local_tracks() override { ++stops_; }

  const std::vector<CallPeerConfig>& configs() const { return configs_; }
  const std::vector<std::shared_ptr<FakeScript>>& peers() const { return peers_; }
  std::shared_ptr<FakeScript> last() const { return peers_.empty() ? nullptr : peers_.back(); }
  int stops() const { return stops_; }
  // Plays the engine for each peer as it opens.
  void on_open(std::function<void(FakeScript&)> engine) { on_open_ = std::move(engine); }

 private:
  std::vector<CallPeerConfig> configs_;
  std::vector<std::shared_ptr<FakeScript>> peers_;
  std::function<void(FakeScript&)> on_open_;
  int stops_ = 0;
};

}  // namespace veltra::testing
