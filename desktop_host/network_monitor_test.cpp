#include "desktop_host/network_monitor.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "veltra/testing/run.h"

namespace tavik::desktop_host {
namespace {

// GLib's monitor of this machine, signalled by the test as the desktop would.
void desktop_reports(bool available) {
  g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed", available ? TRUE : FALSE);
}

TEST(GioNetworkMonitor, TheDesktopsChangesReachTheListenerOnTheLoopsNextTurn) {
  std::vector<bool> heard;
  std::optional<GioNetworkMonitor> monitor(std::in_place);
  monitor->set_listener([&](bool available) { heard.push_back(available); });

  desktop_reports(true);
  EXPECT_TRUE(heard.empty()) << "not from inside GLib's signal";
  veltra::testing::run_until_idle();
  desktop_reports(false);
  veltra::testing::run_until_idle();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // A report still queued when the monitor goes reaches nobody, and the
  // signal no longer reaches the monitor that went.
  desktop_reports(true);
  monitor.reset();
  desktop_reports(true);
  veltra::testing::run_until_idle();
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace tavik::desktop_host
