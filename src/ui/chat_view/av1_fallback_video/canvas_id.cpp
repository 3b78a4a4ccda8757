/*
 * Turns a clip URL into a canvas id. clip_canvas_id puts the prefix before clip_url_hash, which
 * appends the end byte and passes the bytes to siphash13; that reads them as little-endian words,
 * mixes each into a four-word state and folds the state into one number.
 */
#include "src/ui/chat_view/av1_fallback_video/canvas_id.h"

#include <fmt/format.h>

#include <bit>
#include <string>

namespace tavik::chat_view::av1_fallback_video {

namespace {

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  void absorb(std::uint64_t m) {
    v3 ^= m;
    round();  // one compression round
    v0 ^= m;
  }
};

// Assembled byte by byte, so alignment and the machine's byte order do not matter. `n` is at most
// 8; 0 gives 0.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{p[i]} << (8 * i);
  return word;
}

}  // namespace

std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0, std::uint64_t k1) {
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) s.absorb(load_le(p + i, 8));
  // The last word carries the 0 to 7 bytes left over and the length's low byte on top: "abcdefgh"
  // plus 0xFF is 9 bytes, giving 0x09000000000000FF.
  s.absorb(load_le(p + whole, bytes.size() - whole) | (std::uint64_t{bytes.size() & 0xFF} << 56));
  s.v2 ^= 0xFF;
  for (int i = 0; i < 3; ++i) s.round();  // three finalisation rounds
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::string clip_url_hash(std::string_view url) {
  std::string bytes(url);
  bytes.push_back('\xFF');
  return fmt::format("{:x}", siphash13(bytes));
}

std::string clip_canvas_id(std::string_view url) { return "av1-fallback-canvas-" + clip_url_hash(url); }

}  // namespace tavik::chat_view::av1_fallback_video
