#pragma once
// The realtime frame: everything on the realtime channel, in either
// direction, is one WireFrame. These take and give the frame body, without
// the channel's length prefix. Pure functions; any thread may call them.

#include <expected>
#include <string>
#include <string_view>

#include "wire/decode_error.h"
#include "wire/proto/wire_frame.pb.h"

namespace tavik::wire {

// A frame without an arm encodes to zero bytes.
std::string encode_wire_frame(const WireFrame& frame);

// Empty input is a frame without an arm. Of several arms the last wins; two
// of the same arm merge. Any malformed field, even inside an arm the client
// ignores, fails the whole frame.
std::expected<WireFrame, DecodeError> decode_wire_frame(std::string_view bytes);

}  // namespace tavik::wire
