#include "desktop_host/network_monitor.h"

#include <utility>

#include "desktop_host/host_log.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

GioNetworkMonitor::GioNetworkMonitor() : listener_(std::make_shared<veltra::NetworkListener>()) {
  veltra::assert_main_thread("GioNetworkMonitor");
  // Created on the main thread, the monitor signals in the main context.
  monitor_ = g_network_monitor_get_default();
  if (monitor_ == nullptr) {
    host_log()->warn("no network monitor: a returning network is noticed at the next reconnect");
    return;
  }
  handler_ = g_signal_connect(monitor_, "network-changed", G_CALLBACK(&GioNetworkMonitor::changed), this);
}

GioNetworkMonitor::~GioNetworkMonitor() {
  if (monitor_ != nullptr && handler_ != 0) g_signal_handler_disconnect(monitor_, handler_);
}

void GioNetworkMonitor::set_listener(veltra::NetworkListener listener) { *listener_ = std::move(listener); }

void GioNetworkMonitor::changed(GNetworkMonitor*, gboolean available, gpointer self) {
  host_log()->info("the network changed: {}", available ? "available" : "unavailable");
  // Delivered as the loop's own work, like every other event of the host.
  veltra::post_to_main([weak = std::weak_ptr(static_cast<GioNetworkMonitor*>(self)->listener_),
                        available = available != FALSE] {
    const auto listener = weak.lock();
    if (listener && *listener) (*listener)(available);
  });
}

}  // namespace tavik::desktop_host
