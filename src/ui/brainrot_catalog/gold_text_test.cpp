/*
 * Pins the gold texts at the edges where their form changes, for 64-bit and 128-bit amounts.
 */
#include "src/ui/brainrot_catalog/gold_text.h"

#include <limits>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavik::brainrot_catalog {
namespace {

TEST(GoldText, Table) {
  // Most rows sit beside a limit: 999 and 1,000 for the first suffix, 10^15 - 1 and 10^15 for the
  // exponent form.
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0 gold"},
      {999, "999 gold"},
      {1'000, "1.00K gold"},
      {1'500, "1.50K gold"},
      {25'000, "25.0K gold"},
      {999'999, "1000K gold"},
      {2'500'000, "2.50M gold"},
      {999'999'999'999'999ULL, "1000T gold"},
      {1'000'000'000'000'000ULL, "1.00e15 gold"},
      {9'999'000'000'000'000ULL, "1.00e16 gold"},
      {UINT64_MAX, "1.84e19 gold"},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(format_gold_amount(amount), text) << amount;
  EXPECT_EQ(format_gold_per_hour(50), "50 gold per hour");
}

TEST(GoldText, TheWideFormKeepsTheNarrowTextsAndGoesOnInTheExponentForm) {
  EXPECT_EQ(format_gold_amount_wide(999), "999 gold");
  EXPECT_EQ(format_gold_amount_wide(1'500), format_gold_amount(std::uint64_t{1'500}));
  const unsigned __int128 top64 = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(format_gold_amount_wide(top64), format_gold_amount(std::numeric_limits<std::uint64_t>::max()));
  // The product is taken in 128 bits and does not wrap.
  EXPECT_EQ(format_gold_amount_wide(top64 * 1000), "1.84e22 gold");
  // All bits set is 2^128 - 1, the largest amount the type holds, about 3.40e38.
  EXPECT_EQ(format_gold_amount_wide(~static_cast<unsigned __int128>(0)), "3.40e38 gold");
}

}  // namespace
}  // namespace tavik::brainrot_catalog
