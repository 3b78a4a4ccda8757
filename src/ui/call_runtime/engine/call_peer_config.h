#pragma once
// What a call's peer is opened with, and the tile id of a relay stream.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/calls_api/call_answers.h"
#include "veltra/call_media.h"

namespace tavik::call_engine {

enum class CallTransportKind : std::uint8_t { P2p = 0, Sfu = 1, SfuFallback = 2 };

// "p2p", "sfu", "sfufallback".
std::string_view transport_kind_word(CallTransportKind kind);
// The receive-only audio+video pairs of a relay peer: 15 for "sfu", else 1.
int max_others_for(CallTransportKind kind);
// The servers as JSON: each {"urls": [...]} plus "username" and
// "credential" when present.
std::string ice_servers_json(const std::vector<calls_api::IceServer>& servers);
veltra::CallPeerConfig call_peer_config(CallTransportKind kind,
                                        const std::vector<calls_api::IceServer>& servers);

// The element id of a relay stream's tile: "app-sfu-" and 8 lower-case hex
// digits of h, where h = h * 31 + unit (mod 2^32) over the stream id's UTF-16
// code units, as the page computes it. A byte that is not UTF-8 counts as
// U+FFFD, as the page's decoder reads it.
std::string call_tile_id(std::string_view stream_id);

}  // namespace tavik::call_engine
