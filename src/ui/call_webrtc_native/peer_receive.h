#pragma once
// The other side's media as a peer's webrtcbin hands them over: each stream
// decoded, its buffers counted, its sound mixed into the capture's playout
// channel (so the echo canceller hears every stream played), its picture
// turned into a tile's frames. The streaming threads do the work; the peer
// hears of each stream on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "src/ui/call_webrtc_native/call_capture.h"
#include "src/ui/call_webrtc_native/call_peer_stats.h"

namespace tavik::call_webrtc_native {

// The remote descriptions' stream ids by mid, read by the streaming threads.
struct RemoteStreams {
  std::mutex mutex;
  std::map<std::string, std::string> stream_by_mid;
};

struct ReceiveTarget {
  std::shared_ptr<DecodedCounters> counters;
  // Received sound is played through the capture's playout channel;
  // otherwise it is only counted.
  bool playout = true;
  std::shared_ptr<NativeCallMedia::Capture> capture;
  // The tile a direct peer's picture draws on.
  std::string element_id;
  // A relay peer's: each stream's picture draws on the tile of its stream id.
  std::shared_ptr<RemoteStreams> relay_streams;
};

// A received stream, on the main thread: its kind ("audio" or "video"), its
// mid (empty when none) and the tile its frames draw on (empty: none).
using OnReceivedStream = std::function<void(std::string kind, std::string mid, std::string element_id)>;

// Decodes every stream `webrtc` receives from now on.
void decode_received_streams(GstElement* webrtc, ReceiveTarget target, OnReceivedStream on_stream);

}  // namespace tavik::call_webrtc_native
