#pragma once
// The PIN gate's four overlays, always mounted by the shell's overlay layer
// (in this order) and drawing nothing while they have nothing to show. None
// takes props: each reads the gate's signals. Main thread only.
//
// - OcdPinPromptOverlay (z-index 9800): while PENDING_PIN_PROMPT holds a
//   request, asks for the PIN; a correct PIN runs the action once, then
//   closes. The backdrop and "Cancel" drop the action unrun.
// - ActionConfirmOverlay (10020): while PENDING_ACTION_CONFIRM holds a
//   request, a choice dialog; an option runs its action and then clears the
//   request (one filed by that action too). The backdrop does nothing.
// - OcdAppLockOverlay (2147483647): while the app_lock switch is on, a PIN is
//   stored and APP_UNLOCKED is false, covers the window; everything beneath
//   it is made inert, so neither pointer nor keyboard reaches it.
//   "Forgot PIN? Sign out" signs out, asks the shell for the sign-in screen
//   and reloads the page at its root.
// - ResetPinFromEmailOverlay: draws nothing here (the reset link is opened
//   outside the app).
//
// The PIN screens keep their typed entry and error while mounted; the
// handlers clear them.

#include "veltra/vdom/element.h"

namespace tavik::pin_gate {

inline constexpr int kPinPromptZ = 9800;
inline constexpr int kActionConfirmZ = 10020;
inline constexpr int kAppLockZ = 2147483647;

veltra::Element OcdPinPromptOverlay();
veltra::Element ActionConfirmOverlay();
veltra::Element OcdAppLockOverlay();
veltra::Element ResetPinFromEmailOverlay();

// Whether the app lock shows now (a subscribing read).
bool app_lock_visible();

}  // namespace tavik::pin_gate
