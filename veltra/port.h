#pragma once
// A port: a platform service the runtime declares as an interface and the
// host implements (the page's document, desktop notifications, the default
// browser). Tests install fakes the same way. One port of each kind is
// installed at a time; installations nest, and destroying one brings the
// previous back (unless a later one was installed meanwhile, which then
// stays). Main thread only.
//
//   veltra::PortInstallation<veltra::Notifier> installed{my_notifier};
//   veltra::PortInstallation<veltra::Notifier>::current();  // &my_notifier

#include <utility>

#include "veltra/main_thread.h"

namespace veltra {

template <typename Port>
class PortInstallation {
 public:
  explicit PortInstallation(Port& port) : installed_(&port), previous_(std::exchange(slot(), &port)) {
    assert_main_thread("PortInstallation");
  }
  ~PortInstallation() {
    if (slot() == installed_) slot() = previous_;
  }
  PortInstallation(const PortInstallation&) = delete;
  PortInstallation& operator=(const PortInstallation&) = delete;

  // The installed port, or null.
  static Port* current() {
    assert_main_thread("PortInstallation::current");
    return slot();
  }

 private:
  static Port*& slot() {
    static Port* installed = nullptr;
    return installed;
  }

  Port* installed_;
  Port* previous_;
};

}  // namespace veltra
