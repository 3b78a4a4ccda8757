/*
 * Checks the marker parser against tables of bodies, comparing both the attachments and the
 * leftover caption, and then the picture-or-video test built on it. The body of a row is printed
 * on failure to tell the rows apart.
 */
#include "src/ui/body_markers/file_markers.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::body_markers {
namespace {

// The adjacent pair shows the scan resuming right after the first "]", and the unclosed row shows
// that an opening without "]" is plain caption. In the "x [file:bad] y" row a bad marker does not
// stop a later good one; the two spaces before z stood on either side of the marker taken out.
TEST(FileMarkers, SplitsAttachmentsFromTheCaption) {
  struct Case {
    std::string text;
    std::vector<FileAttachment> attachments;
    std::string remaining;
  } cases[] = {
      {"[file:https://x/a.png|image/png|a.png|12 KB]",
       {{"https://x/a.png", "image/png", "a.png", "12 KB"}},
       ""},
      {"look [file:https://x/a|text/plain|a.txt|1] here ",
       {{"https://x/a", "text/plain", "a.txt", "1"}},
       "look  here"},
      {"[file:data:image/png;base64,AA|image/png|p|x|y]",
       {{"data:image/png;base64,AA", "image/png", "p", "x|y"}},
       ""},
      {"[file:http://a|m|n|]", {{"http://a", "m", "n", ""}}, ""},
      {"[file:https://a|m|n|1][file:https://b|m|o|2]",
       {{"https://a", "m", "n", "1"}, {"https://b", "m", "o", "2"}},
       ""},
      // Bad markers stay in the text as written.
      {"[file:ftp://a|m|n|1] x", {}, "[file:ftp://a|m|n|1] x"},
      {"[file:https://a|m|n]", {}, "[file:https://a|m|n]"},
      {"a [file:https://a|m|n|1", {}, "a [file:https://a|m|n|1"},
      {"[file:javascript:alert(1)|m|n|1]", {}, "[file:javascript:alert(1)|m|n|1]"},
      {"x [file:bad] y [file:https://a|m|n|1] z", {{"https://a", "m", "n", "1"}}, "x [file:bad] y  z"},
      {"  plain  ", {}, "plain"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    const MessageParts parts = parse_message_markers(c.text);
    EXPECT_EQ(parts.attachments, c.attachments) << c.text;
    EXPECT_EQ(parts.text, c.remaining) << c.text;
  }
}

// Mime and name each suffice: "clip.MP4" counts with an empty mime, and its upper-case extension
// does not matter. One picture beside a PDF is enough, while a rejected ftp marker or a bare
// picture link yields no attachment to test.
TEST(FileMarkers, MentionsMeForPicturesAndVideosOnly) {
  struct Case {
    std::string body;
    bool mentions;
  } cases[] = {
      {"[file:https://x/a|image/jpeg|a|1]", true},
      {"[file:https://x/a||clip.MP4|1]", true},
      {"doc [file:https://x/a|application/pdf|a.pdf|1]", false},
      {"[file:https://x/a|application/pdf|a.pdf|1][file:https://x/b||b.webp|1]", true},
      {"[file:ftp://x/a|image/png|a.png|1]", false},
      {"https://x/a.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mentions_me(c.body), c.mentions) << c.body;
}

}  // namespace
}  // namespace tavik::body_markers
