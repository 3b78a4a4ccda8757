/*
 * Runs both predicates over one table of cases, so each row also pins down the answer of the
 * predicate it is not mainly about.
 */
#include "src/media/media_classification.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::media {
namespace {

// "archive.png.zip" shows that only the end of the name counts, and "clip.MoV" that a generic MIME
// type leaves the decision to the name.
TEST(MediaClassification, PicturesAndVideosByMimeOrName) {
  struct Case {
    std::string mime, name;
    bool image, video;
  } cases[] = {
      {"", "PHOTO.HEIC", true, false}, {"Image/png", "x", false, false},  // the MIME test is case-sensitive
      {"image/png", "x", true, false}, {"application/octet-stream", "clip.MoV", false, true},
      {"video/mp4", "", false, true},  {"", "archive.png.zip", false, false},
      {"", "x.avif", true, false},     {"", "x.ogv", false, true},
      {"", "", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_image_attachment(c.mime, c.name), c.image) << c.mime << " " << c.name;
    EXPECT_EQ(is_video_file_name(c.mime, c.name), c.video) << c.mime << " " << c.name;
  }
}

}  // namespace
}  // namespace tavik::media
