/*
 * Passes the listener to the currently installed monitor; with none installed, it is dropped.
 */
#include "veltra/network_monitor.h"

#include <utility>

namespace veltra {

bool watch_network(NetworkListener listener) {
  NetworkMonitor* monitor = NetworkMonitorInstallation::current();
  if (monitor == nullptr) return false;
  monitor->set_listener(std::move(listener));
  return true;
}

}  // namespace veltra
