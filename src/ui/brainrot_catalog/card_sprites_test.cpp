/*
 * Parses the built-in table with no holdings and checks that each card's picture opens and begins
 * with a WebP header.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "src/ui/brainrot_catalog/catalog.h"

namespace tavik::brainrot_catalog {
namespace {

// The file the page loads for a sprite path ("/assets/..." under Resources).
std::filesystem::path sprite_file(std::string_view url) {
  // Drops the leading slash, since joining an absolute path would discard the resources root.
  return std::filesystem::path(TAVIK_RESOURCES) / std::string(url.substr(1));
}

TEST(CardSprites, EveryCardHasAWebPictureWhereItsPathPoints) {
  const auto cards = parse_brainrot_catalog({}, {});
  ASSERT_EQ(cards.size(), 465u);
  for (const auto& card : cards) {
    std::ifstream in(sprite_file(card.sprite_url), std::ios::binary);
    ASSERT_TRUE(in) << card.sprite_url;
    std::string head(12, '\0');
    // A file under 12 bytes leaves zeros in head, so the comparisons below fail.
    in.read(head.data(), 12);
    EXPECT_EQ(head.substr(0, 4), "RIFF") << card.sprite_url;
    EXPECT_EQ(head.substr(8, 4), "WEBP") << card.sprite_url;
  }
}

}  // namespace
}  // namespace tavik::brainrot_catalog
