#include "src/ui/chat_view/message_row/row_press.h"

#include <limits>

#include "src/models/clock.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/mod/globals/chat_view_globals.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::chat_view::message_row {

void row_pointer_down(const RowHandles& h, const PressedMessage& pressed) {
  if (pressed.deleted || !pressed.can_post) return;
  note_message_key(message_key(pressed.chat_id, pressed.server_id, pressed.local_id));
  const PendingPress press{.started_ms = models::now_unix_ms(), .message_id = pressed.local_id};
  h.pending_press.set(press);
  veltra::spawn([h, press]() -> veltra::Task<void> {
    co_await veltra::sleep(kLongPressMs);
    // A release, or a later press, owns the pending press now.
    if (!h.pending_press.alive() || h.pending_press.peek() != press) co_return;
    // The menu names its message by a signed key; a local id beyond it opens none.
    if (press.message_id > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) co_return;
    clear_menu_gesture();
    h.selected_message.set(press.message_id);
    h.menu_target.set(static_cast<std::int32_t>(press.message_id));
    h.pending_press.set(std::nullopt);
  });
}

void row_pointer_release(const RowHandles& h) { h.pending_press.set(std::nullopt); }

void row_click(const RowHandles& h) {
  if (h.menu_target.peek() >= 0) {
    h.menu_target.set(-1);
    return;
  }
  h.selected_message.set(kNoSelectedMessage);
}

}  // namespace tavik::chat_view::message_row
