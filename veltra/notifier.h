#pragma once
// Desktop notifications. The host installs the desktop's notification
// service; tests install a fake. Which events are worth a notification, and
// what they say, is the caller's business: the notifier only asks the window
// and posts. Main thread only.
//
//   if (auto* n = veltra::notifier(); n != nullptr && !n->window_in_front())
//     n->post({.title = "Ana", .body = "Ana accepted your friend request"});

#include <string>

#include "veltra/port.h"

namespace veltra {

struct Notification {
  std::string title;
  std::string body;
  bool operator==(const Notification&) const = default;
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // The application's window is the active window and has the focus: the
  // user sees the application, so nothing needs posting.
  virtual bool window_in_front() = 0;
  // Hands the notification to the desktop. Never fails towards the caller;
  // the service's answers (clicks, closing) are ignored.
  virtual void post(const Notification& notification) = 0;
};

// Makes `notifier` the installed one while this object lives; the previous
// one comes back afterwards.
using NotifierInstallation = PortInstallation<Notifier>;

// The installed notifier, or null: without a desktop nothing is posted.
Notifier* notifier();

}  // namespace veltra
