/*
 * Turns raw pointer events into taps, long presses and menu openings, using signals shared by all
 * rows. A pointer-down starts a delayed task; a release or a vertical move cancels it merely by
 * clearing `pressing`, which the task checks when it wakes.
 */
#include "src/ui/chat_list/chat_row/row_gestures.h"

#include <cmath>

#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::chat_row {

namespace {}  // namespace

void row_tap(const RowGestures& g, const std::string& chat_id, const std::string& name, bool is_group,
             const veltra::Callback<std::string, std::string>& on_open_group,
             const veltra::Callback<std::string, std::string>& on_open_chat) {
  // Checked before the open menu, so that the click ending a long press uses up the flag even
  // though the menu is already showing.
  if (g.long_press_fired.peek()) {
    g.long_press_fired.set(false);
    return;
  }
  if (g.menu_chat.peek()) return;
  if (is_group) {
    on_open_group(chat_id, name);
  } else {
    on_open_chat(chat_id, name);
  }
}

void row_pointer_down(const RowGestures& g, const std::string& chat_id, double client_y) {
  if (le_mode::is_le_inspecting()) {
    toast::show_toast(toast::kLeModeRefusal);
    return;
  }
  // The task keeps this number and compares it on waking, which tells its own press from a later
  // one.
  const std::uint64_t press = g.press_number.peek() + 1;
  g.press_number.set(press);
  g.pressing.set(true);
  g.long_press_fired.set(false);
  g.press_start_y.set(client_y);
  veltra::spawn([g, chat_id, press]() -> veltra::Task<void> {
    co_await veltra::sleep(kLongPressMs);
    // A later press, or a release and a new press within the wait, owns
    // `pressing` now.
    if (!g.pressing.peek() || g.press_number.peek() != press) co_return;
    g.pressing.set(false);
    g.long_press_fired.set(true);
    g.menu_chat.set(chat_id);
  });
}

void row_pointer_up(const RowGestures& g) { g.pressing.set(false); }

void row_pointer_move(const RowGestures& g, double client_y) {
  // Measured from where the press began, not from the last move, so slow drifting adds up.
  if (std::abs(client_y - g.press_start_y.peek()) > kLongPressSlopPx) g.pressing.set(false);
}

void row_context_menu(const RowGestures& g, const std::string& chat_id) {
  if (le_mode::is_le_inspecting()) {
    toast::show_toast(toast::kLeModeRefusal);
    return;
  }
  // Stops a long-press wait still running from setting the menu a second time.
  g.pressing.set(false);
  g.long_press_fired.set(true);
  g.menu_chat.set(chat_id);
}

}  // namespace tavik::chat_row
