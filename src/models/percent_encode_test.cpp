#include "src/models/percent_encode.h"

#include <gtest/gtest.h>

#include <string>

#include "src/models/base64.h"

namespace tavik::models {
namespace {

TEST(PercentEncode, KeepsUnreservedAndEscapesEveryOtherByte) {
  EXPECT_EQ(percent_encode_value("a b/é"), "a%20b%2F%C3%A9");
  EXPECT_EQ(percent_encode_value("A-z_0.9~"), "A-z_0.9~");
  EXPECT_EQ(percent_encode_value(""), "");
  EXPECT_EQ(percent_encode_value(std::string("\0\n%\xff", 4)), "%00%0A%25%FF");
  EXPECT_EQ(percent_encode_value("https://x?a=1&b"), "https%3A%2F%2Fx%3Fa%3D1%26b");
}

TEST(Base64, DecodesOnlyCanonicalStandardText) {
  EXPECT_EQ(decode_base64_standard(""), "");
  EXPECT_EQ(decode_base64_standard("aGk="), "hi");
  EXPECT_EQ(decode_base64_standard("aGVsbG8="), "hello");
  EXPECT_EQ(decode_base64_standard("aGVs"), "hel");
  EXPECT_EQ(decode_base64_standard("+/8="), "\xfb\xff");
  for (std::string bad : {"aGk", "aGk==", "aG=k", "a===", "====", "aGl=",  // non-zero spare bits
                          "-_8=", "aGk=\n", " aGk="}) {
    EXPECT_EQ(decode_base64_standard(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace tavik::models
