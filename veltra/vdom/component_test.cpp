#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace veltra {
namespace {

using testing::TestDom;
using namespace veltra::html;

std::vector<std::string> g_log;

struct CounterProps {
  std::string name;
  bool operator==(const CounterProps&) const = default;
};

Element Counter(const CounterProps& p) {
  auto count = use_signal(0);
  g_log.push_back("render " + p.name);
  return div({},
             button({id(p.name + "-plus"), style("color: red; background: url(a;b.png)"),
                     on_click([count] { count.set(count.peek() + 1); })},
                    "+"),
             span({id(p.name + "-value")}, std::to_string(count.read())));
}

Element TwoCounters() {
  g_log.push_back("render root");
  return div({}, component(Counter, {.name = "a"}), component(Counter, {.name = "b"}));
}

TEST(Component, CounterReRendersOnlyItsOwnScope) {
  g_log.clear();
  TestDom dom(TwoCounters);
  EXPECT_EQ(g_log, (std::vector<std::string>{"render root", "render a", "render b"}));
  g_log.clear();
  const std::uint64_t rerenders = dom.vdom().rerenders();
  dom.click(*dom.find_by_id("b-plus"));
  EXPECT_EQ(g_log, (std::vector<std::string>{"render b"}));
  EXPECT_EQ(dom.vdom().rerenders(), rerenders + 1);
  EXPECT_EQ(dom.text(*dom.find_by_id("b-value")), "1");
  EXPECT_EQ(dom.text(*dom.find_by_id("a-value")), "0");
  // The rest of the tree is unchanged and writes nothing.
  std::size_t ops = 0;
  for (int op = 1; op <= static_cast<int>(MutationOp::RemoveEventListener); ++op) {
    ops += dom.last_batch_count(static_cast<MutationOp>(op));
  }
  EXPECT_EQ(ops, 1u);
}

// Children passed in props: a changed child re-renders the holder, an equal
// one does not.
struct CardProps {
  std::string title;
  Element children;
  bool operator==(const CardProps&) const = default;
};

int g_card_renders = 0;

Element Card(const CardProps& p) {
  ++g_card_renders;
  return section({}, h2({}, p.title), p.children);
}

Signal<int> g_card_text;
Signal<int> g_unrelated;

Element CardHost() {
  auto text = use_signal(0);
  auto unrelated = use_signal(0);
  g_card_text = text;
  g_unrelated = unrelated;
  return div({id("host"), attr("data-n", unrelated.read())},
             component(Card, {.title = "t", .children = p({}, std::to_string(text.read()))}));
}

TEST(Component, ChildrenInPropsRenderInsideAndCompareByContent) {
  g_card_renders = 0;
  TestDom dom(CardHost);
  EXPECT_EQ(dom.html(), "<div id=\"host\" data-n=\"0\"><section><h2>t</h2><p>0</p></section></div>");
  g_unrelated.set(1);
  dom.settle();
  EXPECT_EQ(g_card_renders, 1);
  g_card_text.set(7);
  dom.settle();
  EXPECT_EQ(g_card_renders, 2);
  EXPECT_EQ(dom.html(), "<div id=\"host\" data-n=\"1\"><section><h2>t</h2><p>7</p></section></div>");
}

TEST(TestDomInspection, ReadsStylesTextAndHtml) {
  TestDom dom(TwoCounters);
  const ElementId plus = *dom.find_by_id("a-plus");
  EXPECT_EQ(dom.style(plus, "background"), "url(a;b.png)");
  EXPECT_EQ(dom.style(plus, "color"), "red");
  EXPECT_FALSE(dom.style(plus, "margin"));
  EXPECT_EQ(dom.find_by_text("+"), plus);
  EXPECT_EQ(dom.html(*dom.find_by_id("b-value")), "<span id=\"b-value\">0</span>");
}

TEST(Component, ABurstOfChangesBetweenTwoRendersIsOneRender) {
  g_log.clear();
  TestDom dom(TwoCounters);
  const std::size_t batches = dom.batches_applied();
  const ElementId plus = *dom.find_by_id("a-plus");
  g_log.clear();
  for (int i = 0; i < 3; ++i) dom.vdom().handle_event("click", plus, true, MouseData{});
  dom.settle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"render a"}));
  EXPECT_EQ(dom.batches_applied(), batches + 1);
  EXPECT_EQ(dom.text(*dom.find_by_id("a-value")), "3");
}

// A tree that a render replaced or unmounted is freed by queued work after
// the render (after the batch has gone), not inside it. Each render's
// listener holds a token, so a live token is a tree not yet freed.
std::vector<std::weak_ptr<int>> g_tokens;
Signal<int> g_leaf_count;
Signal<bool> g_leaf_shown;

std::size_t live_tokens() {
  std::size_t live = 0;
  for (const auto& t : g_tokens) live += t.expired() ? 0 : 1;
  return live;
}

Element TokenLeaf() {
  auto count = use_signal(0);
  g_leaf_count = count;
  use_drop([] { g_log.push_back("drop leaf"); });
  auto token = std::make_shared<int>(0);
  g_tokens.push_back(token);
  return button({on_click([token] {})}, std::to_string(count.read()));
}

Element TokenHolder() {
  auto shown = use_signal(true);
  g_leaf_shown = shown;
  auto token = std::make_shared<int>(0);
  g_tokens.push_back(token);
  return div({on_click([token] {})}, shown.read() ? component(TokenLeaf) : text("gone"));
}

TEST(Component, ReplacedAndUnmountedTreesAreFreedAfterTheRender) {
  g_tokens.clear();
  g_log.clear();
  {
    VirtualDom dom(TokenHolder);
    MutationWriter out;
    dom.rebuild(out);
    testing::run_until_idle();
    ASSERT_EQ(g_tokens.size(), 2u);  // the holder's, the leaf's

    g_leaf_count.set(1);
    dom.render(out);
    ASSERT_EQ(g_tokens.size(), 3u);
    EXPECT_EQ(live_tokens(), 3u) << "the leaf's last tree waits for the queued work";
    testing::run_until_idle();
    EXPECT_TRUE(g_tokens[1].expired());
    EXPECT_EQ(live_tokens(), 2u);

    // Unmounted: its drop callback runs in the render as ever, and its last
    // tree waits like any other.
    g_leaf_shown.set(false);
    dom.render(out);
    EXPECT_EQ(g_log, (std::vector<std::string>{"drop leaf"}));
    EXPECT_FALSE(g_tokens[2].expired());
    testing::run_until_idle();
    EXPECT_EQ(live_tokens(), 1u);  // the holder's current render
    EXPECT_FALSE(g_tokens.back().expired());

    // Where the loop does not turn between two renders, the second frees
    // what the first left.
    const std::size_t holder_last = g_tokens.size() - 1;
    g_leaf_shown.set(true);
    dom.render(out);
    EXPECT_FALSE(g_tokens[holder_last].expired());
    g_leaf_count.set(3);
    dom.render(out);
    EXPECT_TRUE(g_tokens[holder_last].expired());

    // The leaf's last tree still waits when the whole tree goes: it goes too.
    EXPECT_FALSE(g_tokens[g_tokens.size() - 2].expired());
    out.finish();
  }
  EXPECT_EQ(live_tokens(), 0u);
  testing::run_until_idle();  // the sweep it had queued is gone with it
}

}  // namespace
}  // namespace veltra
