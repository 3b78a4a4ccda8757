#pragma once
// Test support: a record decoded from hexadecimal bytes that must decode; a
// failure is reported with its text and gives an empty record.

#include <gtest/gtest.h>

#include <string_view>

#include "wire/record_codec.h"
#include "wire/testing/hex.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire::testing {

inline WireFrame decoded(std::string_view hex) {
  auto frame = decode_wire_frame(hex_bytes(hex));
  EXPECT_TRUE(frame) << frame.error().text();
  return frame ? *frame : WireFrame{};
}

template <typename Record>
Record decoded_record(std::string_view hex) {
  auto record = decode_record<Record>(hex_bytes(hex));
  EXPECT_TRUE(record) << record.error().text();
  return record ? *record : Record{};
}

}  // namespace tavik::wire::testing
