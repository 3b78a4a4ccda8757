/*
 * Plays the page's side of a script by hand, once through a rendered component and once on a bare
 * channel. In the first test a click spawns a task that sends a value, then awaits a progress
 * message and the result, writing each into a signal that the span shows; the test calls settle()
 * before it reads that text. The second test parks three tasks on one ScriptChannel and records
 * how a push and then a close wake them.
 */
#include "veltra/vdom/document.h"

#include <gtest/gtest.h>

#include <string>

#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace veltra {
namespace {

using testing::TestDom;
using namespace veltra::html;

// Copies a text through a page script: sends it in, reports progress out,
// shows the script's result or failure.
Element Copier() {
  auto status = use_signal(std::string("idle"));
  return div({},
             button({id("copy"), on_click([status] {
                       spawn([status]() -> Task<void> {
                         auto script =
                             evaluate("const t = await veltra.recv(); veltra.send('copying'); return t;");
                         if (!script->send("hello")) co_return;
                         auto progress = co_await script->recv();
                         // A failed recv() leaves the status as it is; the task still goes on to
                         // result(), whose error message is shown.
                         if (progress) status.set(progress->get<std::string>());
                         auto result = co_await script->result();
                         status.set(result ? "copied " + result->dump() : result.error().message);
                       });
                     })},
                    "Copy"),
             span({id("status")}, status.read()));
}

TEST(Document, ScreenScriptsRunAgainstTheFakePageOfTestDom) {
  TestDom dom(Copier);
  dom.click(*dom.find_by_id("copy"));
  auto script = dom.document().last();
  ASSERT_TRUE(script);
  EXPECT_NE(script->source().find("veltra.recv()"), std::string::npos);
  EXPECT_EQ(script->received(), std::vector<nlohmann::json>{"hello"});

  script->page_send("copying");
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("status")), "copying");
  script->page_return("hello");
  dom.settle();
  // dump() writes JSON, so the string keeps its quotes.
  EXPECT_EQ(dom.text(*dom.find_by_id("status")), "copied \"hello\"");

  dom.click(*dom.find_by_id("copy"));
  ASSERT_EQ(dom.document().scripts().size(), 2u);
  dom.document().last()->page_send("copying");
  dom.document().last()->page_throw("Error running JS: denied");
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("status")),
            "Error receiving query result: \"Error running JS: denied\"");
}

TEST(Document, AChannelFailsItsWaitersWhenItCloses) {
  auto channel = std::make_shared<ScriptChannel>();
  // Declared before the scope, so it outlives the tasks that write to it by reference.
  std::vector<std::string> seen;
  TaskScope scope;
  for (int i = 0; i < 2; ++i) {
    scope.spawn([channel, &seen]() -> Task<void> {
      auto value = co_await channel->recv();
      seen.push_back(value ? value->dump() : value.error().message);
    });
  }
  scope.spawn([channel, &seen]() -> Task<void> {
    auto value = co_await channel->result();
    seen.push_back(value ? value->dump() : value.error().message);
  });
  testing::run_until_idle();
  // One value serves one receiver: `seen` gains "1" while the other recv() waits until close().
  channel->push(1);
  testing::run_until_idle();
  channel->close();
  // Once closed, the channel refuses a result: the 2 never reaches the task awaiting result().
  EXPECT_FALSE(channel->complete(2));
  testing::run_until_idle();
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "Error receiving query result: Receive channel closed",
                                            "Error receiving query result: oneshot canceled"}));
}

}  // namespace
}  // namespace veltra
