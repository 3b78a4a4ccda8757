#pragma once
// Tests only: protobuf bodies to and from the stand-in. A recorded request's
// body decoded as a record, and a record encoded for a fault script's
// "body_base64".

#include <google/protobuf/message_lite.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/models/base64.h"

namespace tavik::api::testing {

template <typename Record>
Record recorded_body(const nlohmann::json& request) {
  Record record;
  auto bytes = models::decode_base64_standard(request.at("body_base64").get<std::string>());
  EXPECT_TRUE(bytes && record.ParseFromString(*bytes)) << "not a " << Record().GetTypeName();
  return record;
}

inline std::string base64_of(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

inline std::string body_base64_of(const google::protobuf::MessageLite& record) {
  return base64_of(record.SerializeAsString());
}

}  // namespace tavik::api::testing
