#include "src/ui/components/icons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tavik::components {
namespace {

// Each look as a screen asks for it, markup byte for byte: the size or the
// holder's size, the colour through `color` (so shapes drawn in
// currentColor follow it), line drawings stroked and solid shapes filled.
TEST(Icons, EachLookIsItsMarkup) {
  struct Case {
    Icon which;
    IconLook look;
    std::string markup;
  };
  const std::vector<Case> cases = {
      {Icon::ChevronLeft,
       {},
       R"(<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" )"
       R"(stroke-linejoin="round" aria-hidden="true"><path d="M15 18l-6-6 6-6"/></svg>)"},
      {Icon::ChevronLeft,
       {.size = 20, .color = "#FFFFFF"},
       R"(<svg width="20" height="20" viewBox="0 0 24 24" color="#FFFFFF" fill="none" stroke="currentColor" )"
       R"(stroke-width="2" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true">)"
       R"(<path d="M15 18l-6-6 6-6"/></svg>)"},
      {Icon::Close,
       {.size = 20, .stroke_width = "2.5", .round = false},
       R"(<svg width="20" height="20" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.5" )"
       R"(aria-hidden="true"><path d="M18 6L6 18M6 6l12 12"/></svg>)"},
      {Icon::Dot,
       {.size = 20, .color = "#4DCA56"},
       R"(<svg width="20" height="20" viewBox="0 0 24 24" color="#4DCA56" fill="currentColor" stroke="none" )"
       R"(aria-hidden="true"><circle cx="12" cy="12" r="5"/></svg>)"},
      {Icon::Dot,
       {.size = 20, .fill_holder = true, .stroke_width = "3"},
       R"(<svg width="100%" height="100%" viewBox="0 0 24 24" fill="currentColor" stroke="none" )"
       R"(aria-hidden="true"><circle cx="12" cy="12" r="5"/></svg>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(icon(c.which, c.look), c.markup);
}

// The set is one family: every icon is named, draws shapes of its own (no
// meaning twice under two names) and closes what it opens.
TEST(Icons, EveryIconOfTheSetDrawsItsOwnShapes) {
  std::set<std::string_view> names;
  std::set<std::string_view> shapes;
  for (std::size_t i = 0; i < kIconCount; ++i) {
    const auto which = static_cast<Icon>(i);
    const IconShapes& drawn = icon_shapes(which);
    SCOPED_TRACE(std::string(drawn.name));
    EXPECT_TRUE(names.insert(drawn.name).second);
    EXPECT_TRUE(shapes.insert(drawn.shapes).second);
    EXPECT_TRUE(drawn.shapes.starts_with("<")) << drawn.shapes;
    EXPECT_TRUE(drawn.shapes.ends_with("/>") || drawn.shapes.ends_with("</g>")) << drawn.shapes;
    const std::string markup = icon(which, {.size = 16});
    EXPECT_EQ(markup.find("<svg", 1), std::string::npos);
    EXPECT_TRUE(markup.ends_with("</svg>"));
  }
}

}  // namespace
}  // namespace tavik::components
