/*
 * Raises, lowers and reads the shared flag, peeking so that no caller subscribes to it.
 */
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"

namespace tavik::chat_view {

void set_menu_gesture() {
  if (!MENU_GESTURE.peek()) MENU_GESTURE.set(true);
}

void clear_menu_gesture() {
  if (MENU_GESTURE.peek()) MENU_GESTURE.set(false);
}

bool menu_gesture_armed() { return MENU_GESTURE.peek(); }

}  // namespace tavik::chat_view
