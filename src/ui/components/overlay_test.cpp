/*
 * Mounts two sample dialogs in a TestDom and checks the frame from outside: which clicks reach
 * on_close, and which inline styles and ids come out for a given look. Dialog leans on the
 * defaults and has a close handler, while Blocking overrides the look and has none. The handlers
 * report through two counters shared by the whole file.
 */
#include "src/ui/components/overlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::components {
namespace {

using veltra::testing::TestDom;

// Global because a dialog is handed to TestDom as a plain function, which can't capture anything.
// A test that reads the counters has to zero them first.
int closes = 0;
int presses = 0;

veltra::Element Dialog() {
  using namespace veltra::html;
  return overlay({.name = "sample",
                  .look = {.z_index = 2147483646, .backdrop = "rgba(0,0,0,0.55)", .padding = "24px"},
                  .on_close = [] { ++closes; },
                  .card_style = "max-width: 360px;",
                  .backdrop_id = "sample-backdrop"},
                 {p({}, "Body"), button({on_click([] { ++presses; })}, "OK")});
}

// Sets each field of the look, so a field that overlay_backdrop_style dropped would show up in the
// cases below.
veltra::Element Blocking() {
  using namespace veltra::html;
  return overlay({.name = "blocking",
                  .look = {.z_index = 500,
                           .backdrop = "rgba(0,0,0,0.45)",
                           .padding = "0",
                           .align_items = "flex-end",
                           .extra = " isolation: isolate;",
                           .position = "absolute"},
                  .card_style = "width: 100%;",
                  .card_id = "blocking-card"},
                 {p({}, "Sheet")});
}

TEST(Overlay, OnlyABackdropClickClosesAndTheCardKeepsItsOwnClicks) {
  closes = presses = 0;
  TestDom dom(Dialog);
  const auto backdrop = dom.find_by_attribute("data-modal", "sample");
  const auto card = dom.find_by_attribute("data-modal-card", "sample");
  ASSERT_TRUE(backdrop && card);
  EXPECT_EQ(dom.find_by_id("sample-backdrop"), backdrop);
  // Both clicks land in the card, one on a child and one on the card itself, and neither may reach
  // the backdrop.
  dom.click(*dom.find_by_text("Body"));
  dom.click(*card);
  EXPECT_EQ(closes, 0);
  // The button's own handler runs before the card stops the click, so presses becomes 1 while
  // closes stays 0.
  dom.click(*dom.find_by_text("OK"));
  EXPECT_EQ((std::pair{closes, presses}), (std::pair{0, 1}));
  dom.click(*backdrop);
  EXPECT_EQ(closes, 1);
}

TEST(Overlay, TheLookIsTheDialogsOwn) {
  struct Case {
    veltra::Element (*root)();
    std::string name, position, z_index, background, padding, align;
    std::optional<std::string> isolation;
  };
  // The nullopt means that no isolation declaration may be there at all, since Dialog passes no
  // `extra`.
  const std::vector<Case> cases = {
      {Dialog, "sample", "fixed", "2147483646", "rgba(0,0,0,0.55)", "24px", "center", std::nullopt},
      {Blocking, "blocking", "absolute", "500", "rgba(0,0,0,0.45)", "0", "flex-end", "isolate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDom dom(c.root);
    const auto backdrop = *dom.find_by_attribute("data-modal", c.name);
    EXPECT_EQ(dom.style(backdrop, "position"), c.position);
    EXPECT_EQ(dom.style(backdrop, "inset"), "0");
    EXPECT_EQ(dom.style(backdrop, "z-index"), c.z_index);
    EXPECT_EQ(dom.style(backdrop, "background"), c.background);
    EXPECT_EQ(dom.style(backdrop, "padding"), c.padding);
    EXPECT_EQ(dom.style(backdrop, "align-items"), c.align);
    EXPECT_EQ(dom.style(backdrop, "justify-content"), "center");
    EXPECT_EQ(dom.style(backdrop, "isolation"), c.isolation);
  }
  TestDom blocking(Blocking);
  EXPECT_TRUE(blocking.find_by_id("blocking-card"));
  // Blocking gives no backdrop_id, so the attribute must be missing, not empty.
  EXPECT_FALSE(blocking.attribute(*blocking.find_by_attribute("data-modal", "blocking"), "id"));
  blocking.click(*blocking.find_by_attribute("data-modal", "blocking"));  // no close handler: nothing happens
}

}  // namespace
}  // namespace tavik::components
