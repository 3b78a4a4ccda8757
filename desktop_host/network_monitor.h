#pragma once
// The runtime's network monitor port on the desktop: GLib's GNetworkMonitor
// (netlink, NetworkManager or the portal, whichever the machine offers),
// which the host installs as it starts. Its "network-changed" signals reach
// the listener on the loop's next turn, one each, with whether a network is
// available then. Main thread only.

#include <gio/gio.h>

#include <memory>

#include "veltra/network_monitor.h"

namespace tavik::desktop_host {

class GioNetworkMonitor final : public veltra::NetworkMonitor {
 public:
  GioNetworkMonitor();
  ~GioNetworkMonitor() override;
  GioNetworkMonitor(const GioNetworkMonitor&) = delete;
  GioNetworkMonitor& operator=(const GioNetworkMonitor&) = delete;

  void set_listener(veltra::NetworkListener listener) override;

 private:
  static void changed(GNetworkMonitor* monitor, gboolean available, gpointer self);

  GNetworkMonitor* monitor_ = nullptr;  // GLib's, for the process
  gulong handler_ = 0;
  // Shared with the reports posted to the loop: one that runs after the
  // monitor went finds no listener.
  std::shared_ptr<veltra::NetworkListener> listener_;
};

}  // namespace tavik::desktop_host
