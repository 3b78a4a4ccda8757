#pragma once
// The player's canvas id: "av1-fallback-canvas-" and a 64-bit hash of the
// clip URL in lower-case hexadecimal without leading zeros. The hash is
// SipHash-1-3 with both keys zero over the URL's bytes and then the byte
// 0xFF, so one URL always gives one id. Pure; any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::chat_view::av1_fallback_video {

// SipHash-1-3 of `bytes` under the 128-bit key (k0, k1).
std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0 = 0, std::uint64_t k1 = 0);

// The URL's hash as the player writes it ("30406ea523c53def" for "").
std::string clip_url_hash(std::string_view url);

// "av1-fallback-canvas-{hash}".
std::string clip_canvas_id(std::string_view url);

}  // namespace tavik::chat_view::av1_fallback_video
