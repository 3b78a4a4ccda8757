/*
 * Tests a root from make_vdom_root() with events given as JSON text and decoded by
 * decode_dom_event(), not built by hand. Counter shows the cycle of event, wake, render and
 * prevented default; Panel shows which handlers run and in what order, through g_calls. Both tests
 * set the wake callback and build the tree before sending events, which address elements by
 * number.
 */
#include "desktop_host/vdom_root.h"

#include <gtest/gtest.h>

#include "desktop_host/dom_event_decode.h"
#include "desktop_host/host_element.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::desktop_host {
namespace {

// Global because a component here is a plain function without arguments and cannot capture a
// test's local list.
std::vector<std::string> g_calls;

veltra::Element Counter() {
  using namespace veltra::html;
  auto clicks = veltra::use_signal(0);
  return button({on_click([clicks](veltra::MouseEvent& event) {
                  clicks.set(clicks.peek() + 1);
                  // Only the second click prevents the default, so the two dispatches in the test
                  // give different results.
                  if (clicks.peek() == 2) event.prevent_default();
                })},
                std::to_string(clicks.read()));
}

// A panel (element 1) holding a button (element 2); each handler notes who ran.
veltra::Element Panel() {
  using namespace veltra::html;
  // The text is captured by value, since the handlers run after Panel() has returned.
  auto note = [](std::string what) { return [what] { g_calls.push_back(what); }; };
  return div(
      {on_click(note("panel click")), on_dblclick(note("panel dblclick")),
       on_auxclick([](veltra::PointerEvent& e) { g_calls.push_back("panel auxclick " + e.pointer_type); }),
       on_mousedown(note("panel mousedown"))},
      button({on_click([](veltra::MouseEvent& e) {
               // Cast to int so that the coordinate is noted as "12", without decimals.
               g_calls.push_back("button click at " + std::to_string(static_cast<int>(e.client_x)));
             })},
             "press"));
}

// Fields without the outer braces, so that more can be joined on with a comma; decoded() adds the
// braces.
const char* kMouse = R"("alt_key":false,"ctrl_key":false,"meta_key":false,"shift_key":false,"button":0,
    "buttons":1,"client_x":12,"client_y":3,"offset_x":1,"offset_y":1,"page_x":12,"page_y":3,"screen_x":12,
    "screen_y":3)";
const char* kPointer = R"("pointer_id":1,"width":1,"height":1,"pressure":0,"tangential_pressure":0,"tilt_x":0,
    "tilt_y":0,"twist":0,"pointer_type":"mouse","is_primary":true)";

DomEvent decoded(const std::string& name, int element, bool bubbles, const std::string& fields) {
  NativeDragState drag;
  FileGrants files;
  EventBindings bindings{
      [](veltra::ElementId id) { return std::make_shared<HostElement>(id, PageLink{}, nullptr); }, &drag,
      &files};
  const std::string text = "{\"name\":\"" + name + "\",\"element\":" + std::to_string(element) +
                           ",\"bubbles\":" + (bubbles ? "true" : "false") + ",\"data\":{" + fields + "}}";
  auto event = decode_dom_event(text, bindings);
  // error() is evaluated only when the check fails, which is when the result holds an error.
  EXPECT_TRUE(event) << event.error();
  // After a failed decode an empty event is returned, so the test goes on without reading a
  // missing value.
  return event ? std::move(*event) : DomEvent{};
}

TEST(VdomRoot, EventsReachTheHandlersAndWakeTheWindow) {
  auto root = make_vdom_root(Counter);
  int wakes = 0;
  root->set_wake([&] { ++wakes; });
  veltra::MutationWriter writer;
  root->rebuild(writer);
  writer.finish();
  // The first build leaves nothing to render.
  EXPECT_FALSE(root->has_work());

  // The count goes from 0 to 1 and nothing is prevented, hence false. The handler's change wakes
  // the window once, but the work waits for render().
  EXPECT_FALSE(root->dispatch_event(decoded("click", 1, true, kMouse)));
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(root->has_work());
  root->render(writer);
  // The button's text went from "0" to "1", so there must be edits to send.
  EXPECT_FALSE(writer.finish().empty());
  // The count reaches 2 and the default is prevented; the button still answers to element 1 after
  // the render.
  EXPECT_TRUE(root->dispatch_event(decoded("click", 1, true, kMouse)));
}

TEST(VdomRoot, DecodedEventsRunTheHandlersOfTheirNameAndBubbleOnRequest) {
  auto root = make_vdom_root(Panel);
  root->set_wake([] {});
  veltra::MutationWriter writer;
  root->rebuild(writer);
  writer.finish();

  struct Case {
    std::string name;
    bool bubbles;
    std::string fields;
    std::vector<std::string> calls;
  };
  const std::string mouse = kMouse;
  // The auxclick handler takes a PointerEvent, which needs the mouse fields and the pointer fields
  // together.
  const std::string pointer = mouse + "," + kPointer;
  // The events go to element 2, the button, whose only handler is for click. Bubbling then runs
  // the panel's handler after the button's, and both "dblclick" and "doubleclick" reach
  // on_dblclick.
  const Case cases[] = {
      {"click", true, mouse + R"(,"value":"","values":[])", {"button click at 12", "panel click"}},
      {"click", false, mouse, {"button click at 12"}},
      {"dblclick", true, mouse, {"panel dblclick"}},
      {"doubleclick", true, mouse, {"panel dblclick"}},
      {"auxclick", true, pointer, {"panel auxclick mouse"}},
      {"mousedown", false, mouse, {}},  // the panel's own handler is not the target's
  };
  for (const Case& c : cases) {
    // Without this, the calls of earlier rows would still be in the list.
    g_calls.clear();
    root->dispatch_event(decoded(c.name, 2, c.bubbles, c.fields));
    EXPECT_EQ(g_calls, c.calls) << c.name << (c.bubbles ? " bubbling" : " not bubbling");
  }
}

}  // namespace
}  // namespace tavik::desktop_host
