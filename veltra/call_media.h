#pragma once
// Call media: the peer connections of calls and the microphone and camera
// they send. This web engine has no peer connection of its own, so the host
// runs each peer natively and speaks the call script's protocol on a script
// channel: `send` takes JSON commands ({"cmd": ...}) and the channel yields
// JSON events ({"t": ...}), exactly as a call script evaluated in the page
// would. The local stream outlives a peer that was detached, so the next
// peer's "transplantTracks" reuses it. Tests install
// veltra::testing::FakeCallMedia. Main thread only.
//
//   veltra::PortInstallation<veltra::CallMedia> installed{engine};
//   auto peer = veltra::call_media().open_peer({"p2p", "[]", 1});
//   peer->send({{"cmd", "createOffer"}});
//   auto event = co_await peer->recv();  // {"t": "local_offer", "sdp": ...}

#include <memory>
#include <string>

#include "veltra/port.h"
#include "veltra/vdom/document.h"

namespace veltra {

// What a peer is opened with: the transport kind ("p2p", "sfu" or
// "sfufallback"), the ICE servers as JSON text ("[]" when none) and the
// number of receive-only audio+video pairs of a relay peer.
struct CallPeerConfig {
  std::string kind;
  std::string ice_servers = "[]";
  int max_others = 1;
  bool operator==(const CallPeerConfig&) const = default;
};

class CallMedia {
 public:
  virtual ~CallMedia() = default;
  // Starts one peer; never fails here: a peer that cannot run answers its
  // commands with "js_error".
  virtual std::shared_ptr<ScriptEvaluator> open_peer(const CallPeerConfig& config) = 0;
  // Stops the microphone and camera a detached peer left running; nothing
  // when none run.
  virtual void stop_local_tracks() = 0;
};

using CallMediaInstallation = PortInstallation<CallMedia>;

// The installed call media, or null when none is installed.
inline CallMedia* installed_call_media() { return CallMediaInstallation::current(); }

}  // namespace veltra
