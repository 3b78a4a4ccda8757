#include "src/ui/call_webrtc_native/ice_urls.h"

#include <gtest/gtest.h>

namespace tavik::call_webrtc_native {
namespace {

TEST(NativeIceServers, ConvertsWhatTheAgentTakesAndSkipsTheRest) {
  const auto servers = native_ice_servers(R"([
    {"urls": ["stun:stun.example.net:19302", "stun:second.example.net"]},
    {"urls": "turn:relay.example.net?transport=udp", "username": "u s", "credential": "p@ss:1"},
    {"urls": ["turns:relay.example.net:5349?transport=tcp"], "username": "u", "credential": "c"},
    {"urls": ["turn:nocredentials.example.net:3478"]},
    {"urls": ["http://example.net/", "stun:", "stun:bad host", 7]},
    {"username": "no urls"},
    "not a server"
  ])");
  EXPECT_EQ(servers.stun, "stun://stun.example.net:19302");
  EXPECT_EQ(servers.turn, (std::vector<std::string>{"turn://u%20s:p%40ss%3A1@relay.example.net:3478",
                                                    "turns://u:c@relay.example.net:5349?transport=tcp"}));
  EXPECT_EQ(servers.skipped,
            (std::vector<std::string>{"stun:second.example.net", "turn:nocredentials.example.net:3478",
                                      "http://example.net/", "stun:", "stun:bad host"}));
  for (const char* none : {"", "[]", "{}", "[1", "null"})
    EXPECT_EQ(native_ice_servers(none), NativeIceServers{});
}

}  // namespace
}  // namespace tavik::call_webrtc_native
