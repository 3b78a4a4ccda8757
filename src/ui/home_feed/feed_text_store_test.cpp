#include "src/ui/home_feed/feed_text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::home_feed {
namespace {

// Texts across many blocks, one larger than a block and empty ones keep
// their bytes after the store moves; the moved-from store starts over.
TEST(FeedTextStore, TextsStayWholeAcrossBlocksAndMoves) {
  FeedTextStore store;
  std::vector<std::pair<std::string_view, std::string>> kept;
  for (int i = 0; i < 5'000; ++i) {
    const std::string name = "name" + std::to_string(i);
    kept.emplace_back(store.join({name, " posted in ", "Garden", " - ", std::string(i % 50, 'x')}),
                      name + " posted in Garden - " + std::string(i % 50, 'x'));
  }
  const std::string huge(200'000, 'h');
  kept.emplace_back(store.keep(huge), huge);
  kept.emplace_back(store.join({"", ""}), "");
  kept.emplace_back(store.keep("after the large one"), "after the large one");

  FeedTextStore moved = std::move(store);
  for (const auto& [view, expected] : kept) ASSERT_EQ(view, expected);

  EXPECT_EQ(store.join({"fresh", " start"}), "fresh start");  // NOLINT(bugprone-use-after-move)
  for (const auto& [view, expected] : kept) ASSERT_EQ(view, expected);
}

}  // namespace
}  // namespace tavik::home_feed
