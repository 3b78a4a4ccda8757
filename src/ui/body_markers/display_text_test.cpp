/*
 * Checks derive_display_text and the restored targets, and with them the GIF, sticker and gift
 * parsers that the display text depends on. The cases concentrate on the borders between a valid
 * record and plain text, because a body that narrowly fails to parse has to stay readable. Most
 * are tables of a body and its expected result.
 */
#include "src/ui/body_markers/display_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/ui/body_markers/gif_record.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/body_markers/sticker_record.h"

namespace tavik::body_markers {
namespace {

// Each row aims at one step of the derivation. Bodies that just miss a form, such as a marker
// without its "]" or a sticker with a blank colour, must come out unchanged.
TEST(DisplayText, StepsInOrder) {
  struct Case {
    const char* name;
    std::string body;
    std::string text;
  } cases[] = {
      {"restored, text after the marker", "Restored  [app-restored:app-dm:a-b:42]  from backup ",
       "Restored from backup"},
      {"restored, nothing after", "Restored [app-restored:chat:42]   ", "Restored"},
      {"restored without its ']' stays", "Restored [app-restored:chat:42", "Restored [app-restored:chat:42"},
      {"the marker needs its leading space", "x[app-restored:c:1]", "x[app-restored:c:1]"},
      {"a colon splits nothing", "Robin: see you: soon", "Robin: see you: soon"},
      {"a sticker leaves no text", "__APP_STICKER__|happy_cat|#ff8800", ""},
      {"a blank sticker colour is no sticker", "__APP_STICKER__|happy_cat| ", "__APP_STICKER__|happy_cat| "},
      {"a gift keeps what follows the first line feed", "You gifted Bob Robot Pianist Brainrot\nenjoy\nit",
       "enjoy\nit"},
      {"a gift line alone leaves nothing", "You gifted Bob Robot Pianist Brainrot", ""},
      {"a card named mid-text keeps the text", "Look: Robot Pianist Brainrot",
       "Look: Robot Pianist Brainrot"},
      {"a GIF's fifth line", "[app-gif]\nCat\nhttps://m.test/c.gif\ncats\nso cute\nreally",
       "so cute\nreally"},
      {"a GIF without a fifth line keeps its lines", "[app-gif]\nCat\nhttps://m.test/c.gif\ncats",
       "Cat\nhttps://m.test/c.gif\ncats"},
      {"a broken GIF after blanks", "  [app-gif]  hello ", "hello"},
      {"plain text", "hello [file:https://x/a|image/png|a.png|1]",
       "hello [file:https://x/a|image/png|a.png|1]"},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, as the loop alone would not show which case broke.
    SCOPED_TRACE(c.name);
    const DisplayText d = derive_display_text(c.body);
    EXPECT_EQ(d.text, c.text);
  }
}

TEST(DisplayText, RestoredTargets) {
  // Rows with no target fail for different reasons: an id below 1, an id that is not all digits, a
  // blank chat, no colon inside the marker, or no closing "]".
  struct Case {
    std::string text;
    std::optional<RestoredTarget> target;
  } cases[] = {
      {"x [app-restored:app-dm:a-b:42]", RestoredTarget{"app-dm:a-b", 42}},  // split at the last ":"
      {"x [app-restored: grp-1 : 7 ] tail", RestoredTarget{"grp-1", 7}},
      {"x [app-restored:chat:0]", std::nullopt},
      {"x [app-restored:chat:-3]", std::nullopt},
      {"x [app-restored:chat:4x]", std::nullopt},
      {"x [app-restored: :4]", std::nullopt},
      {"x [app-restored:42]", std::nullopt},
      {"x [app-restored:chat:42", std::nullopt},
      {"[chat-audit] [app-restored:chat:9]", std::nullopt},  // the trimmed audit text lost the space
      {"[chat-audit] Restored a message [app-restored:chat:9]", RestoredTarget{"chat", 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(restored_target_of(c.text), c.target) << c.text;
}

TEST(GifRecord, LinesTitleAndTags) {
  // The title line is a single blank and is kept as it is, while the address is trimmed. With four
  // lines in all, there is no fifth. In the tags the comma, "!", "-", spaces and the no-break
  // space all separate words.
  const auto gif = parse_gif_record("[app-gif]\n \n https://m.test/a.gif \nFun, cats!Café-ÉTÉ  x\u00A0y");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->title, " ");
  EXPECT_EQ(gif->address, "https://m.test/a.gif");
  EXPECT_FALSE(gif->fifth_line);
  // Non-ASCII letters stay as written; only ASCII is lower-cased.
  EXPECT_EQ(tags_label(gif_tags(gif->tags)), "#fun #cats #café #ÉtÉ #x #y");
  // Separators alone yield no tags, which the label words as "untagged".
  EXPECT_EQ(tags_label(gif_tags(" ,;!! ")), "untagged");
  // A byte that is not valid UTF-8 separates tags too. The literal is written in two parts because
  // "b" is a hex digit and would otherwise be read as part of the \xFF escape.
  EXPECT_EQ(tags_label(gif_tags("a\xFF"
                                "b")),
            "#a #b");
  // A record needs a third line that is not blank; these two have no address line and a blank one.
  EXPECT_FALSE(parse_gif_record("[app-gif]\nCat"));
  EXPECT_FALSE(parse_gif_record("[app-gif]\nCat\n  \ntags"));
  // The marker has to open the text here, whereas derive_display_text skips leading blanks when it
  // strips the marker from a broken GIF.
  EXPECT_FALSE(parse_gif_record(" [app-gif]\nCat\nhttps://m.test/a.gif"));
}

TEST(StickerRecord, InitialsTitleAndColour) {
  // Initials come from the first two words, so "happy_cat_face" gives "HC", and a name of
  // underscores alone falls back to "ST". The title turns each underscore into a space without
  // trimming. Unlike the tags, initials change non-ASCII letters as well: "ü" becomes "Ü".
  struct Case {
    std::string name, initials, title;
  } cases[] = {
      {"happy_cat_face", "HC", "happy cat face"},
      {"__ünder__dog", "ÜD", "  ünder  dog"},
      {"solo", "S", "solo"},
      {"___", "ST", "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sticker_initials(c.name), c.initials) << c.name;
    EXPECT_EQ(sticker_title(c.name), c.title) << c.name;
  }
  // The name is trimmed and ends at the second bar; everything after that belongs to the colour,
  // further bars included. The resulting "#ff8800|extra" is among the colours refused below.
  const auto sticker = parse_sticker_record("__APP_STICKER__| happy_cat |#ff8800|extra");
  ASSERT_TRUE(sticker);
  EXPECT_EQ(sticker->name, "happy_cat");
  EXPECT_EQ(sticker->colour, "#ff8800|extra");
  // Hex colours pass with 3, 6 or 8 digits; "#ff88f" in the next list has 5 and fails.
  for (const char* ok : {"#fff", "#ff8800", "#ff880080", "teal", "rgb(1, 2, 3)", "hsla(10,20%,30%,0.5)"})
    EXPECT_TRUE(is_plain_css_colour(ok)) << ok;
  for (const char* bad : {"#ff88f", "#ggg", "red; background: url(x)", "url(https://t.test/x)", "rgb(1,2,3",
                          "expression(alert(1))", "#ff8800|extra"})
    EXPECT_FALSE(is_plain_css_colour(bad)) << bad;
}

TEST(GiftNotice, TheGiftedCardIsTheLongestNameBeforeBrainrot) {
  // "Jellyfish Snow Globe" ends "Cosmic Jellyfish Snow Globe", which the
  // catalogue lists elsewhere: the whole name wins.
  EXPECT_EQ(gifted_card_name("You gifted Bo Cosmic Jellyfish Snow Globe Brainrot"),
            "Cosmic Jellyfish Snow Globe");
  // Without "Cosmic" in front, the shorter name is the longest that fits, and the receiver's "Bo"
  // is not taken into it.
  EXPECT_EQ(gifted_card_name("You gifted Bo Jellyfish Snow Globe Brainrot"), "Jellyfish Snow Globe");
  // The name must be followed by " Brainrot".
  EXPECT_FALSE(gifted_card_name("Robot Pianist and a Brainrot"));
  EXPECT_FALSE(gifted_card_name("Robot Pianist"));
}

}  // namespace
}  // namespace tavik::body_markers
