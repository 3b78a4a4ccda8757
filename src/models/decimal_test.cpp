#include "src/models/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace tavik::models {
namespace {

TEST(Decimal, SignedAndUnsignedIntegers) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> i64;
    std::optional<std::uint64_t> u64;
  } cases[] = {
      {"42", 42, 42},
      {"+7", 7, 7},
      {"-5", -5, std::nullopt},
      {"0", 0, 0},
      {"007", 7, 7},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"++1", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), 9223372036854775807u},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::nullopt},
      {"9223372036854775808", std::nullopt, 9223372036854775808u},
      {"18446744073709551616", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_i64(c.text), c.i64) << c.text;
    EXPECT_EQ(parse_u64(c.text), c.u64) << c.text;
  }
}

TEST(Decimal, FloatingPoint) {
  EXPECT_EQ(parse_f64("52.5"), 52.5);
  EXPECT_EQ(parse_f64("+13.4"), 13.4);
  EXPECT_EQ(parse_f64("-0.5"), -0.5);
  EXPECT_EQ(parse_f64(".5"), 0.5);
  EXPECT_EQ(parse_f64("1e2"), 100.0);
  EXPECT_TRUE(std::isinf(*parse_f64("inf")));
  EXPECT_TRUE(std::isnan(*parse_f64("nan")));
  for (std::string bad : {"", "+", "+-1", " 1", "1,5", "0x1p3", "nan(1)", "1.2.3"}) {
    EXPECT_EQ(parse_f64(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace tavik::models
