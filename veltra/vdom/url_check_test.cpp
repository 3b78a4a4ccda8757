/*
 * Runs a table of addresses through is_allowed_url and compares each answer with the expected one.
 */
#include "veltra/vdom/url_check.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

TEST(UrlCheck, AllowsOnlySchemesThatCannotRunScript) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://tavik.example/u/1", true},
      {"HTTP://tavik.example", true},
      {"mailto:a@b.example", true},
      {"tel:+4912345", true},
      {"appmedia://blob/clip-1", true},
      {"blob:veltra://index.html/5d1f", true},
      {"data:image/png;base64,AAAA", true},
      {"/relative/path?x=a:b", true},
      {"#anchor", true},
      {"", true},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {" javascript:alert(1)", false},
      {"java\tscript:alert(1)", false},
      {"java\nscript:alert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"vbscript:msgbox", false},
      {"file:///etc/passwd", false},
      {"whatsapp://", true},
      {"tg://", true},
      {"whatsapp://send?text=hi", false},
      {"tg://resolve?domain=x", false},
      {"TG://", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_allowed_url(c.url), c.allowed) << c.url;
}

}  // namespace
}  // namespace veltra
