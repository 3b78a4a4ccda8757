/*
 * Pins the tile id hash and the peer config to fixed expected values, so that a change to the
 * hash, the JSON shape or a pair count fails here.
 */
#include "src/ui/call_runtime/engine/call_peer_config.h"

#include <gtest/gtest.h>

namespace tavik::call_engine {
namespace {

// For the empty id no unit is mixed in, so the hash stays 0 and the format alone supplies the
// eight digits.
TEST(CallTileId, HashesUtf16UnitsZeroPadded) {
  const struct {
    const char* stream_id;
    const char* id;
  } cases[] = {
      {"", "app-sfu-00000000"},
      {"a", "app-sfu-00000061"},
      {"ab", "app-sfu-00000c21"},                // 97 * 31 + 98
      {"stream-1", "app-sfu-6abf7524"},          // wraps past 2^32
      {"\xC3\xA9", "app-sfu-000000e9"},          // é is one unit, not two bytes
      {"\xF0\x9F\x98\x80", "app-sfu-001b0d63"},  // 😀 is the pair D83D DE00
      {"\xFF", "app-sfu-0000fffd"},              // not UTF-8: U+FFFD
  };
  // EXPECT_EQ does not stop the loop, so one run reports each failing row with its stream id.
  for (const auto& c : cases) EXPECT_EQ(call_tile_id(c.stream_id), c.id) << c.stream_id;
}

TEST(CallPeerConfig, KindsCarryTheirWordAndPairs) {
  // The first server has neither username nor credential, which covers leaving those keys out.
  const std::vector<calls_api::IceServer> servers{
      {{"stun:stun.example.net:3478"}, std::nullopt, std::nullopt},
      {{"turn:relay.example.net:3478?transport=udp"}, "user", "secret"},
  };
  // nlohmann::json sorts object keys, so credential comes before urls although it is inserted
  // later.
  EXPECT_EQ(call_peer_config(CallTransportKind::P2p, servers),
            (veltra::CallPeerConfig{
                "p2p",
                R"([{"urls":["stun:stun.example.net:3478"]},)"
                R"({"credential":"secret","urls":["turn:relay.example.net:3478?transport=udp"],)"
                R"("username":"user"}])",
                1}));
  EXPECT_EQ(call_peer_config(CallTransportKind::Sfu, {}), (veltra::CallPeerConfig{"sfu", "[]", 15}));
  EXPECT_EQ(call_peer_config(CallTransportKind::SfuFallback, {}),
            (veltra::CallPeerConfig{"sfufallback", "[]", 1}));
  // A server list that cannot be written is none.
  EXPECT_EQ(ice_servers_json({{{"stun:\xFF"}, std::nullopt, std::nullopt}}), "[]");
}

}  // namespace
}  // namespace tavik::call_engine
