#include "desktop_host/vdom_root.h"

#include <gtest/gtest.h>

#include "desktop_host/testing/log_capture.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::desktop_host {
namespace {

veltra::Element Counter() {
  using namespace veltra::html;
  auto clicks = veltra::use_signal(0);
  return button({on_click([clicks](veltra::MouseEvent& event) {
                  clicks.set(clicks.peek() + 1);
                  if (clicks.peek() == 2) event.prevent_default();
                })},
                std::to_string(clicks.read()));
}

// The button is the first element the full build creates.
constexpr std::uint64_t kButton = 1;

TEST(VdomRoot, EventsReachTheHandlersAndWakeTheWindow) {
  testing::LogCapture log;
  auto root = make_vdom_root(Counter);
  int wakes = 0;
  root->set_wake([&] { ++wakes; });
  veltra::MutationWriter writer;
  root->rebuild(writer);
  writer.finish();
  EXPECT_FALSE(root->has_work());

  EXPECT_FALSE(root->dispatch_event({"click", kButton, true, nlohmann::json::object()}));
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(root->has_work());
  root->render(writer);
  EXPECT_FALSE(writer.finish().empty());
  EXPECT_TRUE(root->dispatch_event({"click", kButton, true, nlohmann::json::object()}));

  EXPECT_FALSE(root->dispatch_event({"hashchange", kButton, true, nlohmann::json::object()}));
  EXPECT_TRUE(log.contains("page event \"hashchange\" is of no known kind"));
  EXPECT_FALSE(root->dispatch_event({"click", 1ull << 40, true, nlohmann::json::object()}));
}

}  // namespace
}  // namespace tavik::desktop_host
