/*
 * Checks the event-name table and the dispatch of events through components rendered in a TestDom.
 * The components' handlers write to namespace-scope variables, and each test fires events at
 * elements found by id, then compares what was recorded. Because those variables outlive a test,
 * the tests reset the log, counter or flag they depend on before firing. The later tests cover
 * handler equality, form and mount payloads, and the lifetime of a task that a handler spawned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltra/testing/test_dom.h"
#include "veltra/vdom/event_names.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace veltra {
namespace {

using testing::TestDom;
using namespace veltra::html;

TEST(EventNames, MapToTheirPayloadKinds) {
  const struct {
    const char* name;
    std::optional<EventKind> kind;
  } cases[] = {
      {"click", EventKind::Mouse},
      {"dblclick", EventKind::Mouse},
      {"doubleclick", EventKind::Mouse},
      {"auxclick", EventKind::Pointer},
      {"input", EventKind::Form},
      {"keydown", EventKind::Keyboard},
      {"mounted", EventKind::Mounted},
      {"load", EventKind::Image},
      {"timeout", EventKind::Media},
      {"visible", EventKind::Visible},
      {"scrollend", EventKind::Scroll},
      {"beforetoggle", EventKind::Toggle},
      {"transitionend", EventKind::Transition},
      {"hashchange", std::nullopt},
      {"Click", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(event_kind_for(c.name), c.kind) << c.name;
}

std::vector<std::string> g_log;

// The click handlers sit on three nested levels, so the order of entries in g_log shows the path
// an event took. Modifier keys in the payload switch behaviour on: shift stops the event at
// "middle", ctrl makes "inner" prevent the default. The "guard" span stops propagation through its
// registration instead of through a call in the handler.
Element Nested() {
  return div({id("outer"), on_click([](MouseEvent&) { g_log.push_back("outer"); })},
             div({id("middle"), on_click([](MouseEvent& e) {
                    g_log.push_back("middle");
                    if (e.shift_key) e.stop_propagation();
                  })},
                 button({id("inner"), on_click([](MouseEvent& e) {
                           g_log.push_back("inner at " + std::to_string(static_cast<int>(e.client_x)));
                           if (e.ctrl_key) e.prevent_default();
                         }),
                         on_dblclick([] { g_log.push_back("double"); }),
                         on_auxclick([](PointerEvent& e) { g_log.push_back("aux " + e.pointer_type); })},
                        "go"),
                 span({id("guard"), on_click([] { g_log.push_back("guard"); }, Propagation::Stop)},
                      span({id("guarded")}, "x"))));
}

TEST(Dispatch, RunsTheTargetThenItsAncestorsUntilOneStops) {
  TestDom dom(Nested);
  const ElementId inner = *dom.find_by_id("inner");
  MouseData at;
  at.client_x = 12;

  g_log.clear();
  // The result of fire tells whether a handler prevented the default, so a plain click gives false
  // although three handlers ran.
  EXPECT_FALSE(dom.fire(inner, "click", at));
  EXPECT_EQ(g_log, (std::vector<std::string>{"inner at 12", "middle", "outer"}));

  g_log.clear();
  dom.fire(inner, "click", at, /*bubbles=*/false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"inner at 12"}));

  g_log.clear();
  // The payload is reused, so shift stays set for the ctrl case below as well; "inner" still runs
  // there, being the target.
  at.shift_key = true;
  dom.fire(inner, "click", at);
  EXPECT_EQ(g_log, (std::vector<std::string>{"inner at 12", "middle"}));

  g_log.clear();
  at.ctrl_key = true;
  EXPECT_TRUE(dom.fire(inner, "click", at));

  // A text node or an element without handlers passes the event up.
  g_log.clear();
  // "guarded" has no handler, so the click climbs to "guard" and ends there; without the stop,
  // "middle" and "outer" would be logged too.
  dom.fire(*dom.find_by_id("guarded"), "click", MouseData{});
  EXPECT_EQ(g_log, (std::vector<std::string>{"guard"}));
  EXPECT_TRUE(dom.node(*dom.find_by_id("guard")).listener("click")->stop_propagation);
}

TEST(Dispatch, AcceptsBothDoubleClickNamesAndGivesAuxclickPointerData) {
  TestDom dom(Nested);
  const ElementId inner = *dom.find_by_id("inner");
  g_log.clear();
  dom.fire(inner, "dblclick", MouseData{});
  // The listener was registered through on_dblclick only, so a second "double" shows that both
  // names reach the same one.
  dom.fire(inner, "doubleclick", MouseData{});
  PointerData pen;
  pen.pointer_type = "pen";
  dom.fire(inner, "auxclick", pen);
  EXPECT_EQ(g_log, (std::vector<std::string>{"double", "double", "aux pen"}));
}

// Rows whose handlers hold no state share one handler per closure type; a
// handler that captures is its own.
Element TaggedRow(int n, int* counter) {
  // The first handler captures nothing and the second captures counter and n, which puts both
  // cases of handler sharing into each row.
  return li({id("row-" + std::to_string(n))},
            a({id("plain-" + std::to_string(n)), on_click([] { g_log.push_back("stateless"); })}, "x"),
            a({id("count-" + std::to_string(n)), on_click([counter, n] { *counter += n; })}, "y"));
}

int g_row_count = 0;

Element TaggedRows() { return ul({}, TaggedRow(1, &g_row_count), TaggedRow(2, &g_row_count)); }

TEST(Dispatch, HandlersWithoutStateAreSharedAndStillRunPerElement) {
  const auto plain_only = [](int n) { return a({on_click([] {})}, std::to_string(n)); };
  EXPECT_EQ(plain_only(1), plain_only(1)) << "built twice with one stateless handler: equal";
  EXPECT_NE(plain_only(1), plain_only(2));
  int counter = 0;
  // The arguments are identical, so the capturing handler is what makes the two rows differ.
  EXPECT_NE(TaggedRow(1, &counter), TaggedRow(1, &counter))
      << "a capturing closure is a fresh handler each time";

  g_row_count = 0;
  TestDom dom(TaggedRows);
  g_log.clear();
  dom.fire(*dom.find_by_id("plain-1"), "click", MouseData{});
  dom.fire(*dom.find_by_id("plain-2"), "click", MouseData{});
  dom.fire(*dom.find_by_id("count-2"), "click", MouseData{});
  dom.fire(*dom.find_by_id("count-1"), "click", MouseData{});
  EXPECT_EQ(g_log, (std::vector<std::string>{"stateless", "stateless"}));
  // Each capturing handler kept its own n: 2 from the second row plus 1 from the first gives 3,
  // where one shared handler would give 2 or 4.
  EXPECT_EQ(g_row_count, 3);
}

TEST(Dispatch, AnUnknownNameOrAnUnknownElementRunsNothing) {
  TestDom dom(Nested);
  g_log.clear();
  // The three calls fail for different reasons: a name outside the table on a real element, then a
  // valid name on two ids that match no element.
  EXPECT_FALSE(dom.fire(*dom.find_by_id("inner"), "hashchange", MouseData{}));
  EXPECT_FALSE(dom.fire(9999, "click", MouseData{}));
  EXPECT_FALSE(dom.fire(0, "click", MouseData{}));
  EXPECT_TRUE(g_log.empty());
}

TEST(DispatchDeathTest, APayloadOfAnotherKindIsAHostDefect) {
  TestDom dom(Nested);
  const ElementId inner = *dom.find_by_id("inner");
  // Goes to the vdom's handle_event directly, with keyboard data under a mouse event's name. The
  // death check runs the statement in a child process, so the abort doesn't end the test run.
  EXPECT_DEATH(dom.vdom().handle_event("click", inner, true, KeyboardData{}), "payload of another kind");
}

// Forms, mount handles and handler tasks.
ElementId g_mounted_id = 0;
std::string g_typed;
std::vector<std::string> g_files;

Element Upload() {
  return form({},
              input({id("name"), on_input([](FormEvent& e) { g_typed = e.value; }),
                     on_mounted([](MountedEvent& e) { g_mounted_id = e.element->id(); })}),
              input({id("file"), type("file"), on_change([](FormEvent& e) {
                       for (const HostFileRecord& f : e.files()) g_files.push_back(f.path);
                     })}));
}

TEST(Dispatch, DeliversFormValuesFilesAndMountHandles) {
  TestDom dom(Upload);
  const ElementId name = *dom.find_by_id("name");
  // Nothing has been fired yet, so the mounted handler must have run while TestDom was being
  // constructed.
  EXPECT_EQ(g_mounted_id, name);
  dom.input(name, "hello");
  EXPECT_EQ(g_typed, "hello");
  FormData chosen;
  // Only the two entries that carry a HostFileRecord come back from files(); the "note" text entry
  // has none and is left out, and the paths keep their order.
  chosen.values = {{"note", "text", std::nullopt},
                   {"file", "", HostFileRecord{"/home/u/a.png", "text/html; charset=utf-8"}},
                   {"file", "", HostFileRecord{"/home/u/b.png", "text/html; charset=utf-8"}}};
  dom.fire(*dom.find_by_id("file"), "change", chosen);
  EXPECT_EQ(g_files, (std::vector<std::string>{"/home/u/a.png", "/home/u/b.png"}));
}

Signal<bool> g_show;
bool g_handler_task_done = false;

Element Saver() {
  return button({id("save"), on_click([] {
                   spawn([]() -> Task<void> {
                     co_await sleep(100);
                     g_handler_task_done = true;
                   });
                 })},
                "save");
}

Element SaverHost() {
  auto show = use_signal(true);
  // Copies the signal handle out of the component so that the test can unmount Saver from outside
  // a render.
  g_show = show;
  return div({}, show.read() ? component(Saver) : empty());
}

TEST(Dispatch, ATaskSpawnedByAHandlerBelongsToTheHandlersComponent) {
  g_handler_task_done = false;
  TestDom dom(SaverHost);
  dom.click(*dom.find_by_id("save"));
  // Hiding Saver unmounts it while its task is still in the 100 sleep. Advancing by 200 passes the
  // wake-up time, so the flag stays false only if the task ended with its component.
  g_show.set(false);
  dom.settle();
  dom.advance(200);
  EXPECT_FALSE(g_handler_task_done);
}

}  // namespace
}  // namespace veltra
