#include "src/ui/onboarding/country_table/handle_words.h"

#include <gtest/gtest.h>

#include <set>

namespace tavik::onboarding {
namespace {

TEST(HandleWords, MixIsTheSplitMixFinaliser) {
  EXPECT_EQ(mix64(0), 0u);
  // SplitMix64's first output from seed 0.
  EXPECT_EQ(mix64(0x9E3779B97F4A7C15ull), 0xE220A8397B1DCDAFull);
}

TEST(HandleWords, ListsHoldDistinctLowerCaseWordsInOrder) {
  auto check = [](const auto& list, std::string_view first, std::string_view last) {
    EXPECT_EQ(list.front(), first);
    EXPECT_EQ(list.back(), last);
    std::set<std::string_view> seen;
    for (std::string_view word : list) {
      EXPECT_TRUE(seen.insert(word).second) << word;
      for (char c : word) EXPECT_TRUE(c >= 'a' && c <= 'z') << word;
    }
  };
  check(HANDLE_DESCRIPTORS, "walking", "bouncing");
  check(HANDLE_COLOURS, "red", "peach");
  check(HANDLE_CREATURES, "dinosaur", "newt");
}

TEST(HandleWords, TheSuggestionFollowsTheClock) {
  EXPECT_EQ(handle_suggestion(1'700'000'000'000), "starry-green-newt");
  EXPECT_EQ(handle_suggestion(-5), handle_suggestion(0)) << "before the epoch counts as 0";
  EXPECT_NE(handle_suggestion(1'700'000'000'001), handle_suggestion(1'700'000'000'000));
}

}  // namespace
}  // namespace tavik::onboarding
