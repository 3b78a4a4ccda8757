#pragma once
// The component tree of one window, as the host drives it: renders into
// mutation batches, runs the handlers of page events, and says when it has
// work.

#include <functional>

#include "desktop_host/edits.h"
#include "desktop_host/event_channel.h"

namespace tavik::desktop_host {

class WindowRoot : public RenderSource, public EventSink {
 public:
  // `wake` is called on the main thread whenever work becomes ready; the
  // host then runs a render step of the window.
  virtual void set_wake(std::function<void()> wake) = 0;
};

}  // namespace tavik::desktop_host
