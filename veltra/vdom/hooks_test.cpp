#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "veltra/testing/test_dom.h"
#include "veltra/time.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"
#include "veltra/vdom/process_signal.h"

namespace veltra {
namespace {

using testing::TestDom;
using namespace veltra::html;

std::vector<std::string> g_log;

// Effects: after the render that made them, in creation order, again only
// when what they read changed.
Signal<int> g_a, g_b;

Element EffectOrder() {
  auto a = use_signal(0);
  auto b = use_signal(0);
  g_a = a;
  g_b = b;
  g_log.push_back("render");
  use_effect([a] { g_log.push_back("first reads a=" + std::to_string(a.read())); });
  use_effect([b] { g_log.push_back("second reads b=" + std::to_string(b.read())); });
  use_effect([a, b] { g_log.push_back("third peeks a=" + std::to_string(a.peek() + b.peek())); });
  return div({});
}

TEST(Effects, RunAfterTheRenderInCreationOrderAndOnlyWhenTheirReadsChange) {
  g_log.clear();
  TestDom dom(EffectOrder);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"render", "first reads a=0", "second reads b=0", "third peeks a=0"}));
  g_log.clear();
  g_b.set(1);
  g_a.set(1);
  dom.settle();
  // Nothing rendered reads a or b: no render, and the two effects run in
  // creation order whatever order the writes came in.
  EXPECT_EQ(g_log, (std::vector<std::string>{"first reads a=1", "second reads b=1"}));
  g_log.clear();
  g_a.set(1);  // equal: nobody is told
  dom.settle();
  EXPECT_TRUE(g_log.empty());
}

// An effect that dirties a component lets its render go first: the effects
// queued after it wait, in their order, and see what the render showed.
Signal<int> g_trigger, g_shown;
int g_dirty_up_to = 1;

Element RenderFirst() {
  auto trigger = use_signal(0);
  auto shown = use_signal(0);
  g_trigger = trigger;
  g_shown = shown;
  g_log.push_back("render " + std::to_string(shown.read()));
  // Writes what the tree shows, up to g_dirty_up_to; it reads what it writes,
  // so each write queues it again.
  use_effect([trigger, shown] {
    if (trigger.read() == 0) return;
    if (const int now = shown.read(); now < g_dirty_up_to) {
      g_log.push_back("dirties " + std::to_string(now + 1));
      shown.set(now + 1);
    }
  });
  use_effect([trigger, shown] {
    if (trigger.read() > 0) g_log.push_back("second sees " + std::to_string(shown.peek()));
  });
  use_effect([trigger] {
    if (trigger.read() > 0) g_log.push_back("third");
  });
  return span({}, std::to_string(shown.read()));
}

TEST(Effects, ThoseAfterOneThatDirtiesWaitForTheRenderInTheirOrder) {
  g_log.clear();
  g_dirty_up_to = 1;
  TestDom dom(RenderFirst);
  g_log.clear();
  g_trigger.set(1);
  dom.settle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"dirties 1", "render 1", "second sees 1", "third"}));
  EXPECT_EQ(dom.html(), "<span>1</span>");

  // Nothing dirtied: all run in one go, each once.
  g_log.clear();
  g_trigger.set(2);
  dom.settle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"second sees 1", "third"}));
}

TEST(Effects, OneThatDirtiesAtEveryRunHoldsTheOthersBackForOneRenderOnly) {
  g_log.clear();
  g_dirty_up_to = 3;
  TestDom dom(RenderFirst);
  g_log.clear();
  g_trigger.set(1);
  dom.settle();
  // The second run holds the two left over: it runs them whatever the first
  // dirties again.
  EXPECT_EQ(g_log, (std::vector<std::string>{"dirties 1", "render 1", "dirties 2", "second sees 2", "third",
                                             "render 2", "dirties 3", "render 3"}));
  EXPECT_EQ(dom.html(), "<span>3</span>");
}

// change() edits in place and tells subscribers only when its function says
// it changed something; changes() counts the writes that told them.
Signal<std::vector<int>> g_list;

Element ListLength() {
  auto list = use_signal(std::vector<int>{});
  g_list = list;
  g_log.push_back("render " + std::to_string(list.read().size()));
  return span({}, "");
}

TEST(Signals, ChangeEditsInPlaceAndTellsSubscribersOnlyWhenItReportsAChange) {
  g_log.clear();
  TestDom dom(ListLength);
  EXPECT_EQ(g_list.changes(), 0u);
  g_list.change([](std::vector<int>& list) {
    list.push_back(1);
    return true;
  });
  dom.settle();
  EXPECT_EQ(g_list.changes(), 1u);
  g_list.change([](std::vector<int>& list) {
    list.push_back(2);
    return false;  // not reported: nobody is told
  });
  dom.settle();
  EXPECT_EQ(g_list.peek(), (std::vector<int>{1, 2}));
  EXPECT_EQ(g_list.changes(), 1u);
  g_list.set(std::vector<int>{1, 2});  // equal: not a change
  EXPECT_EQ(g_list.changes(), 1u);
  g_list.change([](std::vector<int>& list) {
    list.clear();
    return true;
  });
  dom.settle();
  EXPECT_EQ(g_list.changes(), 2u);
  EXPECT_EQ(g_log, (std::vector<std::string>{"render 0", "render 1", "render 0"}));
}

// Memos recompute from what they read and re-render readers only on change.
Signal<int> g_number;
int g_memo_runs = 0;

Element Parity() {
  auto n = use_signal(0);
  g_number = n;
  auto parity = use_memo([n] {
    ++g_memo_runs;
    return n.read() % 2 == 0 ? std::string("even") : std::string("odd");
  });
  g_log.push_back("render " + parity.read());
  return span({id("parity")}, parity.read());
}

TEST(Memo, RecomputesWhenItsInputChangesAndRendersOnlyWhenItsValueDoes) {
  g_log.clear();
  g_memo_runs = 0;
  TestDom dom(Parity);
  g_number.set(2);
  dom.settle();
  EXPECT_EQ(g_memo_runs, 2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"render even"}));
  g_number.set(3);
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("parity")), "odd");
  EXPECT_EQ(g_log, (std::vector<std::string>{"render even", "render odd"}));
}

// Writes during a render are applied after it.
Element WritesWhileRendering() {
  auto renders = use_signal(0);
  auto seen = use_signal(0);
  const int before = renders.peek();
  if (before < 2) renders.set(before + 1);
  // The write above is not visible yet inside this render.
  g_log.push_back(std::to_string(before) + "/" + std::to_string(renders.peek()));
  seen.set(renders.read());
  return span({}, std::to_string(renders.read()));
}

TEST(Signals, WritesMadeDuringARenderAreAppliedAfterIt) {
  g_log.clear();
  TestDom dom(WritesWhileRendering);
  EXPECT_EQ(g_log, (std::vector<std::string>{"0/0", "1/1", "2/2"}));
  EXPECT_EQ(dom.html(), "<span>2</span>");
}

// Tasks spawned in a scope die with it; detached ones finish.
Signal<bool> g_show_child;
bool g_scoped_finished = false, g_detached_finished = false;

Element Worker() {
  use_hook([] {
    spawn([]() -> Task<void> {
      co_await sleep(1000);
      g_scoped_finished = true;
    });
    spawn_detached([]() -> Task<void> {
      co_await sleep(1000);
      g_detached_finished = true;
    });
    return 0;
  });
  use_drop([] { g_log.push_back("dropped"); });
  return span({}, "worker");
}

Element WorkerHost() {
  auto show = use_signal(true);
  g_show_child = show;
  return div({}, show.read() ? component(Worker) : empty());
}

TEST(Tasks, AScopedTaskDiesWithItsComponentWhileADetachedOneFinishes) {
  g_log.clear();
  g_scoped_finished = g_detached_finished = false;
  TestDom dom(WorkerHost);
  const std::size_t before = veltra::testing::live_task_count();
  dom.advance(500);
  g_show_child.set(false);
  dom.settle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"dropped"}));
  EXPECT_EQ(veltra::testing::live_task_count(), before - 1);
  dom.advance(600);
  EXPECT_FALSE(g_scoped_finished);
  EXPECT_TRUE(g_detached_finished);
}

// A write through the handle of an unmounted component is harmless.
Signal<int> g_orphan;

Element Orphan() {
  g_orphan = use_signal(5);
  return empty();
}

Element OrphanHost() {
  auto show = use_signal(true);
  g_show_child = show;
  return div({}, show.read() ? component(Orphan) : empty());
}

TEST(Signals, WritingThroughAHandleOfAnUnmountedComponentDoesNothing) {
  TestDom dom(OrphanHost);
  EXPECT_TRUE(g_orphan.alive());
  g_show_child.set(false);
  dom.settle();
  EXPECT_FALSE(g_orphan.alive());
  g_orphan.set(6);
  g_orphan.update([](int v) { return v + 1; });
  g_orphan.with_mut([](int& v) { ++v; });
  EXPECT_FALSE(dom.vdom().has_work());
}

// Global signals are created lazily and reset by re-running initialisers.
int g_theme_inits = 0;
std::string g_stored_theme = "dark";
std::string init_theme() {
  ++g_theme_inits;
  return g_stored_theme;
}
GlobalSignal<std::string> THEME{init_theme};

Element ThemeLabel() { return span({id("theme")}, THEME.read()); }

TEST(GlobalSignals, AreCreatedOnFirstUseAndResetByRerunningTheirInitialisers) {
  EXPECT_EQ(g_theme_inits, 0);
  TestDom dom(ThemeLabel);
  EXPECT_EQ(g_theme_inits, 1);
  THEME.set("light");
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("theme")), "light");
  g_stored_theme = "system";
  reset_all_global_signals();
  EXPECT_EQ(g_theme_inits, 2);
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("theme")), "system");
}

// A process signal is a global signal the reset leaves alone.
std::set<int> no_marks() { return {}; }
ProcessSignal<std::set<int>> MARKS{no_marks};

Element MarkCount() { return span({id("marks")}, std::to_string(MARKS.read().size())); }

TEST(ProcessSignals, KeepTheirValueAcrossTheResetAndNotifyOnlyOnAChange) {
  TestDom dom(MarkCount);
  MARKS.change([](std::set<int>& marks) { return marks.insert(1).second; });
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("marks")), "1");
  const std::uint64_t before = dom.vdom().rerenders();
  MARKS.change([](std::set<int>& marks) { return marks.insert(1).second; });
  dom.settle();
  EXPECT_EQ(dom.vdom().rerenders(), before) << "inserting a mark already there tells nobody";
  reset_all_global_signals();
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("marks")), "1");
  EXPECT_EQ(MARKS.peek(), std::set<int>{1});
}

// Two instances of one component keep two states; a new key remounts.
struct NamedProps {
  std::string name;
  bool operator==(const NamedProps&) const = default;
};

Element Clicks(const NamedProps& p) {
  auto clicks = use_signal(0);
  return button({attr("data-name", p.name), on_click([clicks] { clicks.set(clicks.peek() + 1); })},
                std::to_string(clicks.read()));
}

Signal<std::string> g_second_key;

Element TwoClicks() {
  auto second = use_signal(std::string("b"));
  g_second_key = second;
  return div({}, component(Clicks, {.name = "a"}, "a"), component(Clicks, {.name = "b"}, second.read()));
}

TEST(Components, TwoInstancesKeepTwoStatesAndANewKeyRemounts) {
  TestDom dom(TwoClicks);
  const ElementId a = *dom.find_by_attribute("data-name", "a");
  const ElementId b = *dom.find_by_attribute("data-name", "b");
  dom.click(a);
  dom.click(a);
  dom.click(b);
  EXPECT_EQ(dom.text(a), "2");
  EXPECT_EQ(dom.text(b), "1");
  g_second_key.set("b2");
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-name", "b")), "0");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-name", "a")), "2");
}

// Callbacks compare equal, so a child does not re-render for a new closure,
// yet calling it runs the newest closure, in its creator's task scope: a
// child that closes itself through it does not take the parent's work along.
struct ButtonProps {
  std::string label;
  Callback<int> on_press;
  bool operator==(const ButtonProps&) const = default;
};

int g_child_renders = 0;

Element PressButton(const ButtonProps& p) {
  ++g_child_renders;
  return button({id("press"), on_click([p] { p.on_press(1); })}, p.label);
}

Signal<int> g_parent_tick;
std::vector<int> g_pressed_with;

Element PressParent() {
  auto tick = use_signal(0);
  auto open = use_signal(true);
  g_parent_tick = tick;
  const int now = tick.read();
  Callback<int> on_press = [now, open](int n) {
    open.set(false);
    spawn([now, n]() -> Task<void> {
      co_await sleep(10);
      g_pressed_with.push_back(now * 10 + n);
    });
  };
  return div({}, span({}, std::to_string(now)),
             open.read() ? component(PressButton, {.label = "press", .on_press = on_press}) : empty());
}

TEST(Callbacks, CompareEqualButTheLatestClosureRunsInItsCreatorsScope) {
  g_child_renders = 0;
  g_pressed_with.clear();
  TestDom dom(PressParent);
  g_parent_tick.set(4);
  dom.settle();
  EXPECT_EQ(g_child_renders, 1);
  dom.click(*dom.find_by_id("press"));
  EXPECT_FALSE(dom.find_by_id("press"));
  dom.advance(10);
  EXPECT_EQ(g_pressed_with, (std::vector<int>{41}));
}

// Contexts reach descendants.
Element ContextReader() {
  auto theme = use_context<Signal<std::string>>();
  return span({id("ctx")}, theme.read());
}

Element ContextMiddle() { return div({}, component(ContextReader)); }

Signal<std::string> g_ctx;

Element ContextRoot() {
  auto theme = use_signal(std::string("dark"));
  g_ctx = theme;
  provide_context(theme);
  return component(ContextMiddle);
}

TEST(Context, ADescendantReadsWhatAnAncestorProvides) {
  TestDom dom(ContextRoot);
  EXPECT_EQ(dom.text(*dom.find_by_id("ctx")), "dark");
  g_ctx.set("light");
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("ctx")), "light");
}

// A resource restarts when what its factory read changes.
Signal<int> g_user;
int g_fetches = 0;

Task<std::string> fetch_name(int id) {
  ++g_fetches;
  co_await sleep(100);
  co_return "user " + std::to_string(id);
}

Element Profile() {
  auto user = use_signal(1);
  g_user = user;
  auto name = use_resource([user] { return fetch_name(user.read()); });
  return span({id("name")}, name.read().value_or("loading"));
}

TEST(Resource, ShowsTheResultAndRestartsWhenItsInputChanges) {
  g_fetches = 0;
  TestDom dom(Profile);
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "loading");
  dom.advance(100);
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "user 1");
  g_user.set(2);
  dom.settle();
  dom.advance(50);
  g_user.set(3);  // the fetch for 2 is abandoned
  dom.settle();
  dom.advance(100);
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "user 3");
  EXPECT_EQ(g_fetches, 3);
}

}  // namespace
}  // namespace veltra
