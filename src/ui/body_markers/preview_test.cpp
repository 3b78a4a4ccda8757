/*
 * Runs tables of bodies through the four preview functions and compares whole results, so a change
 * in spacing or in the order of the marker tests shows up as a failed row. Three tests check the
 * text produced. The last checks where the returned view points, since callers rely on that to
 * know which string must stay alive.
 */
#include "src/ui/body_markers/preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tavik::body_markers {
namespace {

// With two attachments the first gives the label, so "report.pdf" beats the later picture, and the
// spaces on both sides of the second marker survive in "and  ok". A pending marker followed by "
// tail" is no longer the whole text and stays as it is, as does a file marker with an "ftp"
// address, which yields no attachment.
TEST(ChatPreviewText, MarkersBecomeLabels) {
  struct Case {
    std::string body, preview;
  } cases[] = {
      // Media being sent: the 1-, 4- and 5-field forms.
      {"[pending-media:abc]", "📎 File"},
      {"[pending-media:abc|image/png|p.png|2 MB]", "📷 Photo"},
      {"[pending-media:abc|video/mp4|v.mp4|2 MB|blob:x]", "🎬 Video"},
      {"[pending-media:abc|application/pdf| doc.pdf |2 MB|]", "📎 doc.pdf"},
      {"[pending-media:abc|audio/mp4|Voice message|1 KB]", "📎 Voice message"},
      {"[pending-media:abc|text/plain| |1 KB]", "📎 File"},
      // Media that failed.
      {"[failed-media:a|b| x.pdf |d|e]", "⚠️ Upload failed — x.pdf"},
      {"[failed-media:a|b||d|e]", "⚠️ Upload failed"},
      {"[failed-media:a]", "⚠️ Upload failed"},
      // Voice notes and lone file markers take the label.
      {"[voice:https://x/v.m4a]", "🎤 Voice message"},
      {"[voice:https://x/v.m4a|aGk=]", "🎤 Voice message"},
      {"[file:https://x/a|image/png|a.png|1]", "📷 Photo"},
      {"[file:https://x/a|audio/mpeg|a.mp3|1]", "🎤 Voice message"},
      {"[file:https://x/a|application/pdf| a.pdf |1]", "📎 a.pdf"},
      // Attachments with a caption.
      {"look [file:https://x/a|video/mp4|a.mp4|1]", "🎬 Video — look"},
      {"[file:https://x/a||report.pdf|1] and [file:https://x/b|image/png|b|1] ok", "📎 report.pdf — and  ok"},
      {"[file:ftp://x|m|n|1] text", "[file:ftp://x|m|n|1] text"},
      // Forward lines are dropped first.
      {"[pending-media:a|image/png|p|1]\n[fwd:self|4]", "📷 Photo"},
      {"hello\n[fwd:self|4]", "hello"},
      {"  as it is  ", "  as it is  "},
      {"[pending-media:a|image/png|p|1] tail", "[pending-media:a|image/png|p|1] tail"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(chat_preview_text(c.body), c.preview) << c.body;
}

// The pending and failed rows depend on the second step of message_preview_line: the body label
// leaves those markers as text, and the chat-list preview then names them. "second\r\nthird" gets
// two spaces because each line-break character is replaced separately.
TEST(MessagePreviewLine, OneLineOfTheLabelOrNoneForNothingShown) {
  struct Case {
    std::string body;
    std::optional<std::string> line;
  } cases[] = {
      {"  ", std::nullopt},
      {"[chat-audit] found by phone", std::nullopt},
      {"  [chat-audit] x", std::nullopt},
      {"first\nsecond\r\nthird", "first second  third"},
      {"[pending-media:a|image/png|p|1]", "📷 Photo"},
      {"[failed-media:a|image/png|pic.png|1|x]", "⚠️ Upload failed — pic.png"},
      {"hello\n[fwd:self|4]", "hello"},
      {"  plain  ", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(message_preview_line(c.body, std::nullopt), c.line) << c.body;
}

// Several rows sit on either side of a rule: latitude 52.5 makes a location and 91 does not, and a
// lone media link becomes a label while one followed by a word stays text. A location without a
// name shows its coordinates with five decimals.
TEST(MessageBodyLabel, SpecialMessagesGetLabels) {
  struct Case {
    std::string body, label;
  } cases[] = {
      {"[loc]52.5|13.4||Alexanderplatz", "📍 Alexanderplatz"},
      {"[loc]52.5|13.4||", "📍 52.50000, 13.40000"},
      {"[loc]91|13.4||Nowhere", "[loc]91|13.4||Nowhere"},
      {"[voice:https://x/v.m4a]", "🎤 Voice message"},
      {"[file:https://x/a|image/jpeg|a|1]", "📷 Photo"},
      {"[file:https://x/a|video/webm|a|1]", "🎬 Video"},
      {"[file:https://x/a|audio/ogg|a|1]", "🎤 Voice message"},
      {"[file:https://x/a|text/plain||1]", "📎 File"},
      {"[file:bad]", "📎 File"},  // a lone marker is labelled by its fields as they stand
      {"see [file:https://x/a|image/png|a|1]", "📷 Photo — see"},
      {"Shared contact: Ann Lee (+1 555)", "👤 Ann Lee"},
      {"Shared contact:  ", "👤 Contact"},
      {"Shared contact: (x)", "👤 Contact"},
      {"📷 sunset.jpg", "📷 Photo"},
      {"🎤 0:12", "🎤 Voice message"},
      {"📎 report.pdf (2 MB)", "📎 report.pdf"},
      {"📎 (2 MB)", "📎 File"},
      {"https://x.example/a.JPG", "📷 Photo"},
      {"https://x.example/clip.MKV", "🎬 Video"},
      {"http://x.example/a.m4a?dl=1", "🎤 Voice message"},
      {"https://x.example/a.mp4 look", "https://x.example/a.mp4 look"},
      {"https://x.example/page", "https://x.example/page"},
      {"ftp://x.example/a.png", "ftp://x.example/a.png"},
      {"hello\n[fwd:home|1]", "hello"},
      {"  hi  ", "  hi  "},
  };
  for (const Case& c : cases) EXPECT_EQ(message_body_label(c.body, std::nullopt), c.label) << c.body;
}

// Rows with false expect a view into the body, even when nothing of its text is left to show; rows
// with true expect a view of the separate string.
TEST(MessageBodyLabel, TheViewIsOfTheBodyUnlessALabelWasMade) {
  struct Case {
    std::string body;
    bool made;
  } cases[] = {
      {"hello there", false},
      {"  hi  ", false},
      {"hello\n[fwd:home|1]", false},
      {"https://x.example/page", false},
      {"", false},
      {"[fwd:self|4]", false},
      {"📷 sunset.jpg", true},  // a label short enough to sit inside the string
      {"[voice:https://x/v.m4a]", true},
      {"see [file:https://x/a|image/png|a|1]", true},
      {"[loc]52.5|13.4||Alexanderplatz", true},
      {"Shared contact: Ann Lee (+1 555)", true},
  };
  for (const Case& c : cases) {
    // Starts with text in it, so that old content that leaks into a label makes the comparison
    // fail.
    std::string made = "left over";
    const std::string_view label = message_body_label_view(c.body, std::nullopt, made);
    EXPECT_EQ(label, message_body_label(c.body, std::nullopt)) << c.body;
    // The label may point into another object than the body, where the built-in pointer comparison
    // has an unspecified result; std::less_equal gives a total order.
    const std::less_equal<const char*> at_or_before;
    // Both ends are checked, so a view that starts in the body but runs past its end does not
    // count as inside.
    const bool in_body = at_or_before(c.body.data(), label.data()) &&
                         at_or_before(label.data() + label.size(), c.body.data() + c.body.size());
    EXPECT_EQ(!in_body, c.made) << c.body;
    if (c.made) EXPECT_EQ(label.data(), made.data()) << c.body;
  }
}

}  // namespace
}  // namespace tavik::body_markers
