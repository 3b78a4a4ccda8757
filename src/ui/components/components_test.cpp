/*
 * Mounts each component in a TestDom, finds nodes by text, id or child position, clicks them and
 * checks the markup and the callbacks that ran. Styles are compared as raw text, so the spelling
 * of a declaration matters, and where ends_with is used its place at the end matters too.
 * Callbacks record into locals captured by reference, which are declared before the TestDom and so
 * outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/badges.h"
#include "src/ui/components/stop_propagation.h"
#include "src/ui/components/tab_bar.h"
#include "src/ui/components/toggle.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::components {
namespace {

using veltra::testing::element_children;
using veltra::testing::TestDom;

// The component's own root element.
const veltra::DomNode& root(const TestDom& dom) { return *element_children(dom.tree().root()).at(0); }

// A node without a style gives an empty string, so the checks that look for a declaration fail
// with a message instead of dereferencing null.
std::string style_of(const veltra::DomNode& node) {
  const std::string* s = node.attribute("style");
  return s ? *s : std::string();
}

// Both right-hand actions are switched on here, so the test shows which one is drawn and that the
// last column changes from a fixed width to auto.
TEST(AppTopBar, TextActionWinsOverTheIconAndWidensTheGrid) {
  std::vector<std::string> calls;
  TestDom dom(AppTopBar, {.title = "Settings",
                          .show_back = true,
                          .on_back = [&] { calls.push_back("back"); },
                          .right_icon = "<svg id=\"gear\"></svg>",
                          .show_right_icon = true,
                          .on_right_icon = [&] { calls.push_back("icon"); },
                          .right_text = "Save",
                          .on_right_text = [&] { calls.push_back("text"); }});
  const std::string row = style_of(root(dom));
  EXPECT_NE(row.find("grid-template-columns: 40px 1fr auto;"), std::string::npos);
  EXPECT_TRUE(row.ends_with("flex-shrink: 0; gap: 8px;")) << row;
  EXPECT_EQ(dom.html().find("gear"), std::string::npos) << "the icon button is not shown";

  dom.click(*dom.find_by_text("Save"));
  // Read after the Save click, so the node pointers come from the tree as it stands then.
  const auto cells = element_children(root(dom));
  // ASSERT stops the test here; with EXPECT a wrong count would go on to index missing cells.
  ASSERT_EQ(cells.size(), 3u);
  dom.click(element_children(*cells[0]).at(0)->id());
  // Save was clicked first, so "text" precedes "back"; an "icon" entry would mean the hidden
  // action had run.
  EXPECT_EQ(calls, (std::vector<std::string>{"text", "back"}));
}

TEST(AppTopBar, WithoutBackTheLeftCellStaysAndTheIconActionShows) {
  int icon_clicks = 0;
  AppTopBarProps props;
  props.title = "A title long enough to need an ellipsis on a narrow window, and more";
  props.right_icon = "<svg id=\"gear\"></svg>";
  props.show_right_icon = true;
  props.on_right_icon = [&] { ++icon_clicks; };
  TestDom dom(AppTopBar, props);
  const std::string row = style_of(root(dom));
  EXPECT_NE(row.find("grid-template-columns: 40px 1fr 40px;"), std::string::npos);
  // The gap belongs to the text action's layout and must not leak into this one.
  EXPECT_EQ(row.find("gap"), std::string::npos);

  const auto cells = element_children(root(dom));
  ASSERT_EQ(cells.size(), 3u);
  // The left cell is empty but present, which keeps the title in the second grid column.
  EXPECT_TRUE(element_children(*cells[0]).empty());
  EXPECT_NE(style_of(*cells[0]).find("width: 34px; height: 34px;"), std::string::npos);
  EXPECT_EQ(*cells[1]->attribute("class"), "tc-nowrap-ellipsis");
  // The DOM keeps the whole title; shortening it on screen is left to the CSS class.
  EXPECT_EQ(cells[1]->own_text(), "A title long enough to need an ellipsis on a narrow window, and more");

  const auto icon_button = element_children(*cells[2]).at(0);
  EXPECT_EQ(element_children(*icon_button).at(0)->html_content(), "<svg id=\"gear\"></svg>");
  dom.click(icon_button->id());
  EXPECT_EQ(icon_clicks, 1);
}

// Each entry has two children in a fixed order: the icon's pill at 0 and the label at 1.
TEST(TabBar, FourEntriesAndEveryClickReportsItsTab) {
  std::vector<HomeTab> selected;
  TestDom dom(TabBar, {.active = HomeTab::Home, .on_select = [&](HomeTab t) { selected.push_back(t); }});
  const auto entries = element_children(root(dom));
  ASSERT_EQ(entries.size(), 4u);
  std::vector<std::string> labels;
  for (const veltra::DomNode* entry : entries) labels.push_back(element_children(*entry).at(1)->own_text());
  EXPECT_EQ(labels, (std::vector<std::string>{"Home", "Chats", "Brainrots", "Settings"}));
  EXPECT_TRUE(style_of(*entries[0]).ends_with("color: var(--tc-accent);"));
  EXPECT_TRUE(style_of(*entries[1]).ends_with("color: #BBBBBB;"));
  EXPECT_NE(dom.html().find("stroke=\"currentColor\""), std::string::npos);

  for (const veltra::DomNode* entry : entries) dom.click(entry->id());
  EXPECT_EQ(selected,
            (std::vector<HomeTab>{HomeTab::Home, HomeTab::Chats, HomeTab::Brainrots, HomeTab::Settings}));
}

// Notifications is a HomeTab value with no entry in the bar, so all entries must take the inactive
// look. on_select stays empty because nothing is clicked.
TEST(TabBar, NotificationsHighlightsNoEntry) {
  TestDom dom(TabBar, {.active = HomeTab::Notifications, .on_select = {}});
  for (const veltra::DomNode* entry : element_children(root(dom))) {
    EXPECT_TRUE(style_of(*entry).ends_with("color: #BBBBBB;"));
    const auto pill = element_children(*entry).at(0);
    EXPECT_TRUE(style_of(*pill).ends_with("background: transparent;"));
    EXPECT_NE(style_of(*element_children(*entry).at(1)).find("font-weight: 400;"), std::string::npos);
  }
  // Every tab's icon is drawn in the inactive grey.
  const std::string html = dom.html();
  std::size_t icons = 0;
  std::size_t grey = 0;
  // Searching on from at + 1 steps past the current match; from at it would find the same icon
  // forever.
  for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) {
    ++icons;
    // Only the opening tag is cut out, so a colour on an inner shape or on the next icon isn't
    // counted.
    const std::string opening = html.substr(at, html.find('>', at) - at);
    if (opening.find("color=\"#BBBBBB\"") != std::string::npos) ++grey;
  }
  // Without this, markup with no icons would pass the next check as 0 == 0.
  EXPECT_GT(icons, 0U);
  EXPECT_EQ(grey, icons);
  EXPECT_EQ(home_tab_label(HomeTab::Notifications), "Notifications");
}

// A screen that re-renders its tab bar with a new closure on each click.
struct HostProps {
  // Not owned. The defaulted comparison looks at the address, so pushing into the vector doesn't
  // make the props differ.
  std::vector<int>* seen;
  bool operator==(const HostProps&) const = default;
};

// Reads the signal while rendering and sets it in the click handler, so each click renders the
// host again and hands the bar a new closure.
veltra::Element TabBarHost(const HostProps& p) {
  auto generation = veltra::use_signal(0);
  // Captured by value below, so each closure reports the generation it was made in.
  const int now = generation.read();
  return veltra::component(TabBar, {.active = HomeTab::Chats, .on_select = [p, generation, now](HomeTab) {
                                      p.seen->push_back(now);
                                      generation.set(now + 1);
                                    }});
}

TEST(TabBar, HandlersTakeTheNewestClosure) {
  std::vector<int> seen;
  TestDom dom(TabBarHost, {.seen = &seen});
  dom.click(*dom.find_by_text("Home"));
  dom.click(*dom.find_by_text("Home"));
  dom.click(*dom.find_by_text("Home"));
  // Click one pushes 0 and sets 1, click two pushes 1 and sets 2, click three pushes 2. A bar that
  // kept its first closure would give 0, 0, 0.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(Toggle, TrackAndKnobFollowTheFlagsAndADisabledToggleIgnoresClicks) {
  // One row per flag combination: the end of the track's style, the knob's offset, and how many
  // callbacks one click should cause.
  struct Case {
    bool checked, disabled;
    const char* track_tail;
    const char* left;
    int clicks;
  } cases[] = {
      {true, true, "background: #4DCA56; cursor: not-allowed; opacity: 0.45;", "left: 22px;", 0},
      {false, true, "background: #4E5058; cursor: not-allowed; opacity: 0.45;", "left: 2px;", 0},
      {true, false, "background: #4DCA56; cursor: pointer; opacity: 1;", "left: 22px;", 1},
      {false, false, "background: #4E5058; cursor: pointer; opacity: 1;", "left: 2px;", 1},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    TestDom dom(Toggle, {.checked = c.checked, .disabled = c.disabled, .on_change = [&] { ++clicks; }});
    const veltra::DomNode& track = root(dom);
    EXPECT_TRUE(style_of(track).ends_with(c.track_tail)) << style_of(track);
    EXPECT_NE(style_of(*element_children(track).at(0)).find(c.left), std::string::npos);
    dom.click(element_children(track).at(0)->id());  // the knob: the click reaches the track
    EXPECT_EQ(clicks, c.clicks) << c.checked << c.disabled;
  }
}

TEST(Badge, CountsUpTo99) {
  {
    TestDom dom(Badge, {.count = 0});
    EXPECT_TRUE(element_children(dom.tree().root()).empty());
  }
  // The last count fits std::uint32_t but not a signed 32-bit int, where it would turn negative,
  // miss the cap and print as -294967296.
  for (auto [count, text] : {std::pair{1u, "1"}, {99u, "99"}, {100u, "99+"}, {4'000'000'000u, "99+"}}) {
    TestDom dom(Badge, {.count = count});
    EXPECT_EQ(root(dom).own_text(), text);
  }
  // A kind other than group, to show that the text doesn't follow it.
  TestDom dom(GroupKindBadge, {.kind = "channel"});
  EXPECT_EQ(root(dom).tag(), "span");
  EXPECT_EQ(root(dom).own_text(), "Group");
  EXPECT_NE(style_of(root(dom)).find("text-transform: uppercase;"), std::string::npos);
}

struct BackdropProps {
  int* closes;
  bool operator==(const BackdropProps&) const = default;
};

// A click handler on the outside and a card that stops propagation within. The handler copies the
// pointer out of the props, so it doesn't refer to p after the render returns.
veltra::Element Backdrop(const BackdropProps& p) {
  using namespace veltra::html;
  return div({id("backdrop"), on_click([closes = p.closes] { ++*closes; })},
             div({id("card"), stop_propagation_handler()}, span({id("inside")}, "Card")));
}

// The span has no handler of its own: its click bubbles to the card and ends there, so closes
// stays 0 until the backdrop itself is clicked.
TEST(StopPropagationHandler, OnlyABackdropClickReachesTheBackdrop) {
  int closes = 0;
  TestDom dom(Backdrop, {.closes = &closes});
  dom.click(*dom.find_by_id("inside"));
  dom.click(*dom.find_by_id("card"));
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(dom.node(*dom.find_by_id("card")).listener("click")->stop_propagation);
  dom.click(*dom.find_by_id("backdrop"));
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace tavik::components
