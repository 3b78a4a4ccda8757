#pragma once
// Decoding and encoding of the generated records. A decode yields the whole
// record or an error naming the failing field, never part of one; unknown
// fields are dropped, so encoding a decoded record writes only known fields.
// An encoding is written into a buffer of exactly its length.

#include <google/protobuf/message.h>

#include <concepts>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "wire/decode_error.h"
#include "wire/record_walk.h"

namespace tavik::wire {

// Replaces `out` with the record in `bytes`; on failure `out` is left empty.
std::expected<void, DecodeError> parse_record(std::string_view bytes, google::protobuf::Message& out,
                                              FieldRules rules);

// The protocol's decode: a field sent with the wrong wire type fails it.
template <std::derived_from<google::protobuf::Message> T>
std::expected<T, DecodeError> decode_record(std::string_view bytes) {
  T record;
  if (auto parsed = parse_record(bytes, record, FieldRules::strict); !parsed) {
    return std::unexpected(std::move(parsed.error()));
  }
  return record;
}

// Cannot fail for a record under 2 GiB; a larger one (which no channel or
// request carries) is logged and encodes as nothing.
std::string encode_record(const google::protobuf::Message& record);

}  // namespace tavik::wire
