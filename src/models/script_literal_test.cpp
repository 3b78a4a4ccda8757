#include "src/models/script_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::models {
namespace {

TEST(ScriptLiteral, QuotesEverythingItIsGiven) {
  struct Case {
    std::string text;
    std::string literal;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c\n", R"("a\"b\\c\n")"},
      {"</script><script>", R"("\u003c/script>\u003cscript>")"},
      {"line\u2028para\u2029end", R"("line\u2028para\u2029end")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"é", "\"é\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(script_literal(c.text), c.literal) << c.text;
    EXPECT_EQ(script_string(c.text), c.literal) << c.text;
  }
}

TEST(ScriptLiteral, InvalidUtf8IsRefusedOrReplaced) {
  EXPECT_EQ(script_literal("a\xff"), std::nullopt);
  EXPECT_EQ(script_string("a\xff"), "\"a\xEF\xBF\xBD\"");
  EXPECT_EQ(script_string("\xE2\x80"), "\"\xEF\xBF\xBD\"");  // a cut U+2028 is no separator
}

}  // namespace
}  // namespace tavik::models
