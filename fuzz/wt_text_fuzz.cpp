// Arbitrary texts from the page through the realtime channel's text handling
// into a recording dispatcher, then the frame decoder as the dispatcher
// would. Besides not crashing: only an "f:" text dispatches, its bytes are at
// most one per digit pair, clean lower-case digits round-trip exactly, and a
// refusal from the decoder names its cause.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/call_runtime/hex_frames.h"
#include "src/ui/call_runtime/wt_text.h"
#include "wire/wire_frame_codec.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool lower_hex(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return s.size() % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> dispatched;  // the recording dispatcher
  const auto read = tavik::call_runtime::read_wt_text(text);
  if (read.kind == tavik::call_runtime::WtText::Kind::Frame) dispatched.push_back(read.frame);

  check(dispatched.empty() == !text.starts_with("f:"));
  if (dispatched.empty()) return 0;
  const std::string& bytes = dispatched.front();
  const std::string_view digits = text.substr(2);
  check(bytes.size() <= digits.size() / 2);
  check(tavik::call_runtime::decode_frame_hex(tavik::call_runtime::encode_frame_hex(bytes)) == bytes);
  if (lower_hex(digits)) check(tavik::call_runtime::encode_frame_hex(bytes) == digits);

  auto frame = tavik::wire::decode_wire_frame(bytes);
  if (!frame) check(!frame.error().reason.empty());
  return 0;
}
