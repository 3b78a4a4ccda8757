// Arbitrary bytes decoded as a realtime frame. Besides not crashing: a
// refusal names its cause, and a frame that decodes encodes to bytes that
// decode to the same frame.

#include <google/protobuf/util/message_differencer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "wire/wire_frame_codec.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto frame = tavik::wire::decode_wire_frame(bytes);
  if (!frame) {
    check(!frame.error().reason.empty() && !frame.error().path.empty());
    return 0;
  }
  const std::string encoded = tavik::wire::encode_wire_frame(*frame);
  check(encoded.size() == frame->ByteSizeLong());
  if (frame->frame_case() == tavik::wire::WireFrame::FRAME_NOT_SET) check(encoded.empty());
  auto again = tavik::wire::decode_wire_frame(encoded);
  check(again.has_value());
  check(google::protobuf::util::MessageDifferencer::Equals(*frame, *again));
  return 0;
}
