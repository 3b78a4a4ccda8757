#include "src/ui/body_markers/media_category.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::body_markers {
namespace {

using C = MessageMediaCategory;

TEST(MessageMediaCategory, SortsABodyByWhatItCarries) {
  struct Case {
    std::string body;
    C category;
  } cases[] = {
      // Pictures by MIME (case-sensitive) or by name (any case).
      {"[file:https://m.example/a|image/png|x|1 KB]", C::Image},
      {"[file:https://m.example/a||PHOTO.HEIC|1 KB]", C::Image},
      {"[file:https://m.example/a|Image/png|x|1 KB]", C::File},
      // A picture wins over a video, a video over any other file.
      {"[file:https://m.example/d|application/pdf|d.pdf|1 KB][file:https://m.example/p|image/jpeg|p.jpg|2 "
       "KB]",
       C::Image},
      {"[file:https://m.example/v|video/mp4|v.mp4|1 KB][file:https://m.example/p|image/jpeg|p.jpg|2 KB]",
       C::Image},
      {"[file:https://m.example/v||clip.MOV|1 KB][file:https://m.example/d|application/pdf|d.pdf|1 KB]",
       C::Video},
      {"see [file:https://m.example/d|application/pdf|d.pdf|1 KB]", C::File},
      // Voice notes: the whole trimmed body is the marker.
      {"  [voice:https://m.example/v.webm|aGk=]  ", C::VoiceNote},
      {"[voice:v1|aGk=] later", C::Text},
      {"[voice:https://m.example/v.webm|aGk=", C::Link},
      // A "[file:" that holds no readable attachment goes on to the link test.
      {"[file:bad] https://example.com/page", C::Link},
      {"[file:ftp://x|m|n|1]", C::Text},
      {"see http://example.com", C::Link},
      {"hello", C::Text},
      {"   ", C::Text},
      {"", C::Text},
  };
  for (const Case& c : cases) EXPECT_EQ(message_media_category(c.body), c.category) << c.body;
}

}  // namespace
}  // namespace tavik::body_markers
