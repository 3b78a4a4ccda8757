// Standard Base64: RFC 4648's test vectors both ways, and every byte value
// through a round trip.
#include "src/models/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::models {
namespace {

TEST(Base64Test, Rfc4648VectorsBothWays) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(encode_base64_standard(plain), encoded) << plain;
    EXPECT_EQ(decode_base64_standard(encoded), plain) << encoded;
  }
}

TEST(Base64Test, EveryByteSurvivesARoundTrip) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  for (std::size_t cut = 253; cut <= 256; ++cut) {
    const std::string part = bytes.substr(0, cut);
    EXPECT_EQ(decode_base64_standard(encode_base64_standard(part)), part) << cut;
  }
}

}  // namespace
}  // namespace tavik::models
