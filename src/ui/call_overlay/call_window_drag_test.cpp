/*
 * Drives the drag through a test DOM: a page holds a floating window with a drag strip and a
 * button, and fired pointer events must move CALL_WINDOW_POSITION and the rendered style together.
 * The drag helper runs a whole press, move and release, while other steps fire the events one at a
 * time. Global signals and both counters are reset before each test, since they outlive a single
 * DOM.
 */
#include "src/ui/call_overlay/call_window_drag.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/ui/calls/call_window_position.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/html.h"

namespace tavik::call_overlay {
namespace {

using calls::CALL_WINDOW_POSITION;
using calls::CallWindowPosition;
using veltra::testing::TestDom;

int g_downs_behind = 0;
int g_end_clicks = 0;

// A floating call window over a page that listens for pointer downs: the
// drag strip carries the drag, the "End" button beside it a click.
veltra::Element FloatingWindow() {
  const CallWindowDrag drag = use_call_window_drag();
  using namespace veltra::html;
  return div({id("behind"), on_pointerdown([] { ++g_downs_behind; })},
             div({id("window"), style(floating_call_window_style(CALL_WINDOW_POSITION.read()))},
                 div({id("strip"), call_window_drag_strip(drag)}, "Call"),
                 button({id("end"), on_click([] { ++g_end_clicks; })}, "End")),
             call_window_drag_layer(drag));
}

veltra::PointerData pointer_at(double x, double y) {
  veltra::PointerData data;
  data.client_x = x;
  data.client_y = y;
  return data;
}

class CallWindowDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    veltra::reset_all_global_signals();
    g_downs_behind = 0;
    g_end_clicks = 0;
  }
  void TearDown() override { veltra::reset_all_global_signals(); }

  static std::optional<veltra::ElementId> layer(TestDom& dom) {
    return dom.find_by_attribute("data-app-test", "call-window-drag-layer");
  }
  // Presses the strip at (x, y), moves the pointer by (dx, dy) and lets go.
  static void drag(TestDom& dom, double dx, double dy, const char* end = "pointerup") {
    // The start point cancels out: only the difference between press and move counts.
    const double x = 120, y = 300;
    dom.fire(*dom.find_by_id("strip"), "pointerdown", pointer_at(x, y));
    // The layer is looked up anew for each event, as it exists only between the press and the
    // release.
    ASSERT_TRUE(layer(dom));
    dom.fire(*layer(dom), "pointermove", pointer_at(x + dx, y + dy));
    dom.fire(*layer(dom), end, pointer_at(x + dx, y + dy));
    EXPECT_FALSE(layer(dom));
  }
};

TEST_F(CallWindowDragTest, TheWindowFollowsThePointerWithinItsBoundsFromTheCorner) {
  TestDom dom(FloatingWindow);
  EXPECT_EQ(dom.style(*dom.find_by_id("window"), "right"), std::optional<std::string>("10px"));
  // With no stored position a drag starts at right 10, top 64: dx -30 and dy 25 give 40 and 89,
  // and dx -1000 gives 1010, held at 280.
  const struct {
    const char* what;
    double dx, dy;
    CallWindowPosition at;
  } cases[] = {
      {"a short move", -30, 25, {.right = 40, .top = 89}},
      {"far left", -1000, 0, {.right = 280, .top = 64}},
      {"far right", 1000, 0, {.right = 6, .top = 64}},
      {"above the top", 0, -1000, {.right = 10, .top = 0}},
      {"far down", 0, 2000, {.right = 10, .top = 742}},
      {"a corner", 1000, 2000, {.right = 6, .top = 742}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CALL_WINDOW_POSITION.set(std::nullopt);  // as each new call starts
    // Lets the window render at its default place before the next press.
    dom.settle();
    drag(dom, c.dx, c.dy);
    EXPECT_EQ(CALL_WINDOW_POSITION.peek(), c.at);
    const veltra::ElementId window = *dom.find_by_id("window");
    EXPECT_EQ(dom.style(window, "right"), fmt::format("{}px", c.at.right));
    EXPECT_EQ(
        dom.style(window, "top"),
        fmt::format("calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + {}px)", c.at.top));
  }
  EXPECT_EQ(g_downs_behind, 0) << "the strip's pointer down stays with the window";
}

TEST_F(CallWindowDragTest, TheNextDragStartsWhereTheLastEndedAndTheButtonsStayClicks) {
  TestDom dom(FloatingWindow);
  drag(dom, -30, 25);
  // Goes on from 40, 89, so 10 to the right and 5 up end at 30, 84; the cancel keeps the place
  // reached.
  drag(dom, 10, -5, "pointercancel");
  EXPECT_EQ(CALL_WINDOW_POSITION.peek(), (CallWindowPosition{.right = 30, .top = 84}));

  // Every move on the layer places the window from where the drag began.
  dom.fire(*dom.find_by_id("strip"), "pointerdown", pointer_at(0, 0));
  dom.fire(*layer(dom), "pointermove", pointer_at(-5, 5));
  dom.fire(*layer(dom), "pointermove", pointer_at(-10, 10));
  // From 30, 84 the last move of (-10, 10) gives 40, 94; adding both moves up would give 45, 99.
  EXPECT_EQ(CALL_WINDOW_POSITION.peek(), (CallWindowPosition{.right = 40, .top = 94}));
  dom.fire(*layer(dom), "pointerup", pointer_at(-10, 10));

  dom.fire(*dom.find_by_id("end"), "pointerdown", pointer_at(0, 0));
  dom.click(*dom.find_by_id("end"));
  EXPECT_FALSE(layer(dom)) << "a press beside the strip starts no drag";
  EXPECT_EQ(g_end_clicks, 1);
  // The button's press is not stopped, so the page behind counts it, unlike the strip's presses.
  EXPECT_EQ(g_downs_behind, 1);

  veltra::reset_all_global_signals();  // the sign-out reset
  EXPECT_EQ(CALL_WINDOW_POSITION.peek(), std::nullopt);
}

}  // namespace
}  // namespace tavik::call_overlay
