/*
 * Turns a transport kind and a list of ICE servers into the config a call peer opens with, and
 * hashes a stream id into a tile's element id. call_peer_config joins the kind's word, the servers
 * as JSON text and the pair count. call_tile_id reads the id through next_code_point and splits
 * code points past U+FFFF into surrogates, so that the hash runs over UTF-16 units. Nothing here
 * keeps state between calls.
 */
#include "src/ui/call_runtime/engine/call_peer_config.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace tavik::call_engine {

std::string_view transport_kind_word(CallTransportKind kind) {
  switch (kind) {
    case CallTransportKind::P2p:
      return "p2p";
    case CallTransportKind::Sfu:
      return "sfu";
    case CallTransportKind::SfuFallback:
      return "sfufallback";
  }
  // Reached only by a value outside the three enumerators, which then reads as p2p.
  return "p2p";
}

int max_others_for(CallTransportKind kind) { return kind == CallTransportKind::Sfu ? 15 : 1; }

std::string ice_servers_json(const std::vector<calls_api::IceServer>& servers) {
  // Starting from an explicit array makes an empty server list dump as [] and not as null.
  auto list = nlohmann::json::array();
  for (const auto& server : servers) {
    nlohmann::json entry{{"urls", server.urls}};
    if (server.username) entry["username"] = *server.username;
    if (server.credential) entry["credential"] = *server.credential;
    list.push_back(std::move(entry));
  }
  try {
    return list.dump();
  } catch (const nlohmann::json::exception&) {  // a text that is not UTF-8
    // One bad text empties the whole list, not just its own server's entry.
    return "[]";
  }
}

veltra::CallPeerConfig call_peer_config(CallTransportKind kind,
                                        const std::vector<calls_api::IceServer>& servers) {
  return {std::string(transport_kind_word(kind)), ice_servers_json(servers), max_others_for(kind)};
}

namespace {

// The next code point of `text` from `at`, moving `at` past it; U+FFFD for a
// byte that starts no valid sequence (that byte alone is consumed).
std::uint32_t next_code_point(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  std::uint32_t point = 0;
  // The smallest code point that needs this length; anything lower is an overlong form. C0 80
  // decodes to 0, below 0x80, so it is refused.
  std::uint32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 << 6 | 0x29 gives 0xE9.
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    ++at;
    return 0xFFFD;
  }
  at += length;
  return point;
}

}  // namespace

std::string call_tile_id(std::string_view stream_id) {
  std::uint32_t h = 0;
  const auto mix = [&h](std::uint32_t unit) { h = h * 31U + unit; };
  for (std::size_t at = 0; at < stream_id.size();) {
    const std::uint32_t point = next_code_point(stream_id, at);
    if (point >= 0x10000) {
      // U+1F600 leaves 0xF600 here: its upper bits 0x3D give D83D and its low ten bits 0x200 give
      // DE00.
      mix(0xD800 + ((point - 0x10000) >> 10));
      mix(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      mix(point);
    }
  }
  return fmt::format("app-sfu-{:08x}", h);
}

}  // namespace tavik::call_engine
