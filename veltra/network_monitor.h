#pragma once
// The machine's network connectivity. The host installs the desktop's
// monitor; tests install a fake. A monitor tells the one listener set on it
// of every change the machine reports (a link or a route came or went, the
// machine went on or off line), on the main thread. What a change means for
// a connection is the listener's business. Main thread only.
//
//   veltra::watch_network([](bool available) { if (available) reconnect_now(); });

#include <functional>

#include "veltra/port.h"

namespace veltra {

// Whether the machine has a network it can reach the internet through, as
// the monitor read it at the change.
using NetworkListener = std::function<void(bool available)>;

class NetworkMonitor {
 public:
  virtual ~NetworkMonitor() = default;
  // `listener` hears of every change from now on, in place of the listener
  // set before; an empty one hears nothing. Never called back from inside
  // this call.
  virtual void set_listener(NetworkListener listener) = 0;
};

// Makes `monitor` the installed one while this object lives; the previous
// one comes back afterwards.
using NetworkMonitorInstallation = PortInstallation<NetworkMonitor>;

// Sets `listener` on the installed monitor. False when none is installed:
// then no change is ever reported.
bool watch_network(NetworkListener listener);

}  // namespace veltra
