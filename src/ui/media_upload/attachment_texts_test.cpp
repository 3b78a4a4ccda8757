/*
 * Checks the attachment texts with tables of inputs and expected wording, mainly at the points
 * where the wording changes.
 */
#include "src/ui/media_upload/attachment_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace tavik::media_upload {
namespace {

// The pairs 1023/1024 and 1,048,575/1,048,576 sit on either side of a unit change. The largest
// size, 2^63 - 1, becomes 2^63 as a double, and 2^63 / 2^20 = 2^43 = 8796093022208.
TEST(AttachmentTexts, SizesInBytesKilobytesAndMegabytes) {
  const struct {
    std::int64_t bytes;
    std::string text;
  } cases[] = {
      {-5, "0 B"},           {0, "0 B"},
      {1023, "1023 B"},      {1024, "1.0 KB"},
      {1536, "1.5 KB"},      {1'048'575, "1024.0 KB"},
      {1'048'576, "1.0 MB"}, {std::numeric_limits<std::int64_t>::max(), "8796093022208.0 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(byte_size_text(c.bytes), c.text) << c.bytes;
}

TEST(AttachmentTexts, ABlankNameIsTheWordForTheType) {
  const struct {
    std::string name, mime, label;
  } cases[] = {
      {"", "video/mp4", "Video"},
      {"  ", "image/png", "Photo"},
      {"", "application/octet-stream", "File"},
      {"", "", "File"},
      {"report.pdf", "application/pdf", "report.pdf"},
      {"clip.png", "video/mp4", "clip.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(attachment_kind_label(c.name, c.mime), c.label) << c.name << c.mime;
}

}  // namespace
}  // namespace tavik::media_upload
