/*
 * Forwards to the generic record codec with WireFrame as the record type, so callers need not
 * include record_codec.h.
 */
#include "wire/wire_frame_codec.h"

#include "wire/record_codec.h"

namespace tavik::wire {

std::string encode_wire_frame(const WireFrame& frame) { return encode_record(frame); }

std::expected<WireFrame, DecodeError> decode_wire_frame(std::string_view bytes) {
  return decode_record<WireFrame>(bytes);
}

}  // namespace tavik::wire
