// The pictures the build draws into the resource folder, found where the
// page asks for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/emoji_catalog/emoji_catalog.h"

namespace tavik::emoji_catalog {
namespace {

// The file the page's picture address names in the resource folder.
std::filesystem::path picture_file(std::string_view code) {
  std::string src = emoji_picture_src(code);
  return std::filesystem::path(TAVIK_RESOURCES) / src.substr(1);
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(EmojiPictures, TheClockAndEveryCategoryIconHaveASquarePicture) {
  std::vector<std::string_view> codes = {"1F550"};
  for (const EmojiCategory& category : EMOJI_CATEGORIES) codes.push_back(category.icon_code);
  for (std::string_view code : codes) {
    std::ifstream in(picture_file(code), std::ios::binary);
    ASSERT_TRUE(in) << picture_file(code);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 24u) << code;
    EXPECT_EQ(bytes.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8)) << code;
    EXPECT_EQ(bytes.substr(12, 4), "IHDR") << code;
    const std::uint32_t width = big_endian(bytes, 16);
    EXPECT_GE(width, 32u) << code;
    EXPECT_EQ(big_endian(bytes, 20), width) << code;
  }
}

}  // namespace
}  // namespace tavik::emoji_catalog
