/*
 * Checks cap_combining_marks at its default cap through a table of inputs and the texts they
 * should be drawn as.
 */
#include "src/ui/chat_view/message_row/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::chat_view::message_row {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// In the last case 0xC3 is followed by 0xCC, the first byte of the next mark, which is no
// continuation byte. It therefore decodes as a single invalid byte, resets the count like any base
// character, and four of the five marks after it stay.
TEST(BoundedText, CombiningRunsAreCutPerCharacter) {
  const std::string acute = "\u0301";
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain text", "caf\u00e9 ok", "caf\u00e9 ok"},
      {"a word's own accents", "Tie\u0302\u0301ng Vie\u0323\u0302t", "Tie\u0302\u0301ng Vie\u0323\u0302t"},
      {"a run past the cap", "Z" + repeat(acute, 500) + "!", "Z" + repeat(acute, 4) + "!"},
      {"each character its own cap", "a" + repeat(acute, 6) + "b" + repeat("\u20d7", 6),
       "a" + repeat(acute, 4) + "b" + repeat("\u20d7", 4)},
      {"marks with no character before them", repeat(acute, 9), repeat(acute, 4)},
      {"emoji and their selectors stay", "\u2764\ufe0f\U0001F44B\U0001F3FD",
       "\u2764\ufe0f\U0001F44B\U0001F3FD"},
      {"bytes that are not UTF-8 pass", "a\xff\xc3" + repeat(acute, 5), "a\xff\xc3" + repeat(acute, 4)},
  };
  for (const Case& c : cases) EXPECT_EQ(cap_combining_marks(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace tavik::chat_view::message_row
