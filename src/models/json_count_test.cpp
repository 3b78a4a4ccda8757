#include "src/models/json_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tavik::models {
namespace {

TEST(ExactCount, WholeNumbersAPageWritesExactly) {
  const struct {
    const char* text;
    std::optional<std::uint64_t> count;
  } cases[] = {
      {"0", 0},
      {"4096", 4096},
      {"9007199254740991", 9007199254740991u},
      {"9007199254740992", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"2.0", std::nullopt},
      {"\"12\"", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_exact_count(nlohmann::json::parse(c.text)), c.count) << c.text;
  }
  EXPECT_EQ(json_exact_count(nlohmann::json(std::int64_t{7})), 7u) << "a signed value made in code";
}

}  // namespace
}  // namespace tavik::models
