#include "src/ui/components/icons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::components {
namespace {

// Each look as the screens draw it, markup byte for byte.
TEST(Icons, EachLookIsTheMarkupTheScreensDraw) {
  struct Case {
    Icon which;
    IconLook look;
    std::string markup;
  };
  const std::vector<Case> cases = {
      {Icon::BackChevron,
       {},
       "<svg viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
       "stroke-linecap=\"round\" "
       "stroke-linejoin=\"round\"><polyline points=\"15 18 9 12 15 6\"/></svg>"},
      {Icon::BackChevron,
       {.size = 20, .stroke = "#FFFFFF"},
       "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#FFFFFF\" "
       "stroke-width=\"2\" "
       "stroke-linecap=\"round\" stroke-linejoin=\"round\"><polyline points=\"15 18 9 12 15 6\"/></svg>"},
      {Icon::Close,
       {.size = 20, .stroke_width = "2.5", .round = false},
       "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
       "stroke-width=\"2.5\"><path d=\"M18 6L6 18M6 6l12 12\"/></svg>"},
      {Icon::Close,
       {.size = 16, .round = false},
       "<svg width=\"16\" height=\"16\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
       "stroke-width=\"2\"><path d=\"M18 6L6 18M6 6l12 12\"/></svg>"},
      {Icon::Padlock,
       {.size = 14},
       "<svg width=\"14\" height=\"14\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
       "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><rect x=\"5\" y=\"11\" "
       "width=\"14\" "
       "height=\"10\" rx=\"2\"/><path d=\"M8 11V7a4 4 0 0 1 8 0v4\"/></svg>"},
      {Icon::Padlock,
       {.size = 12, .stroke_width = "2.5"},
       "<svg width=\"12\" height=\"12\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
       "stroke-width=\"2.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><rect x=\"5\" y=\"11\" "
       "width=\"14\" "
       "height=\"10\" rx=\"2\"/><path d=\"M8 11V7a4 4 0 0 1 8 0v4\"/></svg>"},
  };
  for (const Case& c : cases) EXPECT_EQ(icon(c.which, c.look), c.markup);
}

}  // namespace
}  // namespace tavik::components
