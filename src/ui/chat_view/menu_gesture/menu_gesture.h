#pragma once
// The message menu's gesture flag. The long press that opens a message menu
// ends with the finger lifting over the new menu; that release must not count
// as a tap. The menu raises the flag on the first pointer-down inside it and
// its controls act only while the flag is up; a row lowers it when it selects
// a message (a long press, the add-reaction button). Process-wide and shared
// by every chat view (the sign-out reset lowers it). Main thread only.

#include "veltra/vdom/global_signal.h"

namespace tavik::chat_view {

inline veltra::GlobalSignal<bool> MENU_GESTURE{[] { return false; }};

// Raises the flag; writes only when it is down.
void set_menu_gesture();
// Lowers the flag; writes only when it is up.
void clear_menu_gesture();
// Whether the flag is up (without subscribing the caller).
bool menu_gesture_armed();

}  // namespace tavik::chat_view
