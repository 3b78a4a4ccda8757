#pragma once
// The web view's input events through a KeyOrderGate (key_order_gate.h):
// key presses and button presses and releases are counted as they go to the
// view, and one the page is not ready for waits, with the events after it,
// until the page has reported the other kind's events before it. Held events
// are replayed to the view in the order they came.

#include <gtk/gtk.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include <nlohmann/json.hpp>

#include "desktop_host/key_order_gate.h"

namespace tavik::desktop_host {

// What the page script posts for each counted input event it receives.
inline constexpr std::string_view kInputSeenMethod = "input_seen";

// Posts {"method": "input_seen", "params": "key"} through window.ipc for
// each trusted keydown, and "button" for each trusted pointerdown, pointerup
// and pointercancel, before any of the page's own listeners run.
extern const std::string_view kInputReport;

class KeyOrderHold {
 public:
  // Watches `view` until it is destroyed or this is.
  explicit KeyOrderHold(GtkWidget* view);
  ~KeyOrderHold();
  KeyOrderHold(const KeyOrderHold&) = delete;
  KeyOrderHold& operator=(const KeyOrderHold&) = delete;

  // The params of an "input_seen" message; anything else is ignored.
  void page_saw(const nlohmann::json& params);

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
  void flush();
  void schedule();
  void drop_held();

  GtkWidget* view_;
  KeyOrderGate gate_;
  std::deque<GdkEvent*> held_;
  std::array<KeySignature, 32> recent_keys_{};
  std::size_t next_recent_ = 0;
  bool replaying_ = false;    // held events are going to the view
  bool flush_again_ = false;  // the page reported more while they went
  guint timer_ = 0;
  std::uint64_t logged_off_ = 0;
};

}  // namespace tavik::desktop_host
