#pragma once
// Walks of a record's encoding with its descriptor, by the rules of
// protobuf's parser: they name the field where a decode fails and find the
// unknown fields a parse keeps, which protobuf does not tell.

#include <google/protobuf/descriptor.h>

#include <optional>
#include <string_view>

#include "wire/decode_error.h"

namespace tavik::wire {

enum class FieldRules {
  // Protobuf's own: a known field that arrives with another wire type is kept
  // as an unknown field, and a key is cut to 32 bits.
  protobuf,
  // The protocol's: such a field, or a key above 32 bits, fails the decode.
  strict,
};

// What makes `bytes` fail to decode as `type`, or none when they decode.
std::optional<DecodeError> find_decode_error(const google::protobuf::Descriptor& type, std::string_view bytes,
                                             FieldRules rules);

struct ParsedBytesCheck {
  std::optional<DecodeError> error;  // strict rules only: what protobuf let through
  bool unknown_fields = false;       // at any depth
};

// For bytes that protobuf's parser has accepted as `type`. Skips the checks
// the parser has made (text encoding), so it costs less than a parse.
ParsedBytesCheck check_parsed_bytes(const google::protobuf::Descriptor& type, std::string_view bytes,
                                    FieldRules rules);

}  // namespace tavik::wire
