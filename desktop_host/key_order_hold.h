#pragma once
// The web view's input events through a KeyOrderGate (key_order_gate.h):
// key presses and button presses and releases are counted as they go to the
// view, and one the page is not ready for waits, with the events after it,
// until the page has reported the other kind's events before it. Held events
// are replayed to the view in the order they came.

#include <webkit2/webkit2.h>

#include <array>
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
  // The identity of a key event: the engine hands a key the page did not
  // take back to the widget once more, and that second pass is not a new key.
  struct KeySignature {
    GdkEventType type = GDK_NOTHING;
    std::uint32_t time = 0;
    std::uint16_t keycode = 0;
    std::uint32_t state = 0;
    bool operator==(const KeySignature&) const = default;
  };

  static gboolean on_event(GtkWidget* view, GdkEvent* event, gpointer self);
  gboolean take(GdkEvent* event);
  void remember(const GdkEvent* event);
  bool seen_before(const GdkEvent* event) const;
  void page_saw(std::string_view kind);
  void flush();
  void schedule();
  void drop_held();

  GtkWidget* view_;
  veltra::GObjectPtr<WebKitUserContentManager> content_;
  KeyOrderGate gate_;
  std::deque<GdkEvent*> held_;
  // Key presses and releases handed to the view, newest last. A key comes
  // back only once the page has had it, and a busy page is many keys behind
  // (a Shift typed for a capital letter, which the page takes no action on,
  // came back more than 16 keys later on two busy cores): as many as the
  // gate can hold, each with its release.
  std::array<KeySignature, 2 * KeyOrderGate::kMostHeld> recent_keys_{};
  std::size_t next_recent_ = 0;
  bool replaying_ = false;    // held events are going to the view
  bool flush_again_ = false;  // the page reported more while they went
  guint timer_ = 0;
  std::uint64_t logged_off_ = 0;
};

}  // namespace tavik::desktop_host
