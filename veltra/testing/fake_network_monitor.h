#pragma once
// A network monitor that reports what the test says, installed while it
// lives.
//
//   veltra::testing::FakeNetworkMonitor network;
//   watch_something();
//   network.change(true);  // the listener hears it now

#include <utility>

#include "veltra/network_monitor.h"

namespace veltra::testing {

class FakeNetworkMonitor final : public NetworkMonitor {
 public:
  void set_listener(NetworkListener listener) override { listener_ = std::move(listener); }

  // The machine's connectivity changed: the listener hears it now.
  void change(bool available) const {
    if (listener_) listener_(available);
  }
  bool watched() const { return static_cast<bool>(listener_); }

 private:
  NetworkListener listener_;
  NetworkMonitorInstallation installation_{*this};
};

}  // namespace veltra::testing
