#pragma once
// Forgets the chat that was last open, so that a screen entered afterwards
// (Settings, the sign-in screen) starts without it. Main thread only.

namespace tavik::app {

// In order: the chat view's active flag goes false; the open chat's message
// list empties and its chat id becomes none; RETURN_SCREEN becomes none.
// The screen is left alone: callers navigate afterwards.
void reset_active_chat_state();

}  // namespace tavik::app
