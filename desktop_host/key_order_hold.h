#pragma once
// The web view's input events through a KeyOrderGate (key_order_gate.h):
// key presses and button presses and releases are counted as they go to the
// view, and one the page is not ready for waits, with the events after it,
// until the page has reported the other kind's events before it. Held events
// are replayed to the view in the order they came.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "desktop_host/key_order_gate.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

// Adds to `content`, for every frame (an embed or a dialog in a frame takes
// keys and clicks too), a script that posts "key" for each trusted keydown
// and "button" for each trusted pointerdown, pointerup and pointercancel to
// the "input_seen" message handler, before any of the frame's own listeners
// run. A frame can only make input wait less by posting more.
void add_input_report(WebKitUserContentManager* content);

class KeyOrderHold {
 public:
  // Watches `view`, and the reports of its content manager (which must have
  // add_input_report), until the view is destroyed or this is.
  explicit KeyOrderHold(WebKitWebView* view);
  ~KeyOrderHold();
  KeyOrderHold(const KeyOrderHold&) = delete;
  KeyOrderHold& operator=(const KeyOrderHold&) = delete;

 private:
  static gboolean on_event(GtkWidget* view, GdkEvent* event, gpointer self);
  gboolean take(GdkEvent* event);
  // A key event went to the view, the `number`-th key press handed or one
  // after it.
  void remember(const GdkEvent* event, std::uint64_t number);
  bool comes_back(const GdkEvent* event);
  // The presses' record for a press, the releases' for a release.
  HandedKeys& handed_of(const GdkEvent* event);
  void page_saw(std::string_view kind);
  void flush();
  void schedule();
  void drop_held();

  GtkWidget* view_;
  veltra::GObjectPtr<WebKitUserContentManager> content_;
  KeyOrderGate gate_;
  std::deque<GdkEvent*> held_;
  // Key presses and releases handed to the view: the engine hands a key the
  // page did not take back to the widget once more, and that second pass is
  // not a new key.
  HandedKeys presses_;
  HandedKeys releases_;
  bool replaying_ = false;    // held events are going to the view
  bool flush_again_ = false;  // the page reported more while they went
  guint timer_ = 0;
  std::uint64_t logged_off_ = 0;
};

}  // namespace tavik::desktop_host
