/*
 * Tests the CSS text against fixed strings and the family search against the fontconfig of the
 * machine it runs on. Since the installed fonts are not known beforehand, the search test uses
 * invented names for absent families and asks fontconfig itself for a present one.
 */
#include "desktop_host/absent_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace tavik::desktop_host {
namespace {

TEST(CssString, QuotesTextSoNoNameEndsTheStringTheRuleOrTheElement) {
  const struct {
    std::string_view text;
    std::string_view quoted;
  } cases[] = {
      {"Segoe UI", R"("Segoe UI")"},
      {"-apple-system", R"("-apple-system")"},
      {R"(a"b)", R"("a\22 b")"},
      {R"(a\b)", R"("a\5C b")"},
      {"</style><script>", R"("\3C /style\3E \3C script\3E ")"},
      {"a;}b{", R"("a;}b{")"},  // inside a string these end nothing
      {"line\nbreak\x7f", R"("line\A break\7F ")"},
      {"文泉驛", "\"文泉驛\""},
  };
  // The text is printed on failure, as the cases have no names.
  for (const auto& c : cases) EXPECT_EQ(css_string(c.text), c.quoted) << c.text;
}

TEST(AbsentFontFaces, EachAbsentFamilyIsAFaceOfSansSerifCoveringOnlyAPrivateUseCharacter) {
  const std::vector<std::string> absent = {"-apple-system", "Segoe UI"};
  EXPECT_EQ(
      absent_font_faces_markup(absent),
      "<style>"
      "@font-face { font-family: \"-apple-system\"; src: local(\"sans-serif\"); unicode-range: U+E000; }\n"
      "@font-face { font-family: \"Segoe UI\"; src: local(\"sans-serif\"); unicode-range: U+E000; }\n"
      "</style>");
  // Nothing absent: the page is left as it is.
  EXPECT_EQ(absent_font_faces_markup({}), "");
}

// The family of some font installed here (empty: none is).
std::string an_installed_family() {
  // An empty pattern sets no condition, so every font is listed; the object set limits what is
  // returned for each to its family.
  FcPattern* any = FcPatternCreate();
  FcObjectSet* family_only = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, any, family_only);
  std::string family;
  FcChar8* name = nullptr;
  // `name` points into `fonts`, so it has to be copied into `family` before the set is destroyed.
  if (fonts != nullptr && fonts->nfont > 0 &&
      FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &name) == FcResultMatch)
    family = reinterpret_cast<const char*>(name);
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(family_only);
  FcPatternDestroy(any);
  return family;
}

// Against this machine's own fontconfig: made-up families are absent, in the
// order given; an installed family is there, named in any letter case.
TEST(AbsentFontFamilies, AFamilyIsAbsentUnlessFontconfigMatchesItOrAStrongAlias) {
  const std::array<std::string_view, 2> none = {"Tavik No Such Face", "Tavik Nor This One"};
  // Runs ahead of the skip below, so the invented names are checked even on a machine without
  // fonts.
  EXPECT_EQ(absent_font_families(none),
            (std::vector<std::string>{"Tavik No Such Face", "Tavik Nor This One"}));
  const std::string installed = an_installed_family();
  if (installed.empty()) GTEST_SKIP() << "no fonts on this machine";
  std::string upper = installed;
  // std::toupper is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& present : {installed, upper}) {
    // With the installed family in the middle, the result shows both that it is left out and that
    // the names around it keep their order.
    const std::array<std::string_view, 3> families = {"Tavik No Such Face", present, "Tavik Nor This One"};
    EXPECT_EQ(absent_font_families(families),
              (std::vector<std::string>{"Tavik No Such Face", "Tavik Nor This One"}))
        << present;
  }
}

}  // namespace
}  // namespace tavik::desktop_host
