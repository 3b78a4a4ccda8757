// Arbitrary bytes read as a TVA1 clip. Besides not crashing: a clip that
// parses has exactly the header's frame count, and every frame lies inside
// the input, right after its length field; a refusal is one of the four
// texts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/media/tva1_container.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto clip = tavik::media::parse_tva1(bytes);
  if (!clip) {
    const std::string& error = clip.error();
    check(error == "not an TVA1 AV1 container (bad magic)" ||
          (error.starts_with("TVA1 container version ") && error.ends_with(" unsupported (expected 1)")) ||
          error == "TVA1 container truncated (frame length header)" ||
          error == "TVA1 container truncated (frame data)");
    return 0;
  }
  check(size >= 21);
  check(clip->frames.size() == u32_at(bytes, 17));
  std::size_t cursor = 21;
  for (std::string_view frame : clip->frames) {
    check(frame.data() >= bytes.data() && frame.data() + frame.size() <= bytes.data() + bytes.size());
    check(static_cast<std::size_t>(frame.data() - bytes.data()) == cursor + 4);
    check(frame.size() == u32_at(bytes, cursor));
    cursor += 4 + frame.size();
  }
  return 0;
}
