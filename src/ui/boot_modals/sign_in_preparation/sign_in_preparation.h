#pragma once
// LoginPreparingOverlay: the full-window page a user passes after signing in,
// after entering Law Enforcement mode, and when the settings root page asks
// for it again. Mounted without props by the overlay layer; renders nothing
// while SIGN_IN_PREPARATION_OPEN is false. Each of the three statements is
// acknowledged with its own button; "Enter" closes the page (writes false to
// the flag) once all three are. Acknowledgements live only in the open page:
// every opening starts with none, and nothing is stored or sent, except a
// revisit, which opens with all three done, as the user agreed to them on
// signing in: "Enter" leaves at once. Main thread only.

#include "veltra/vdom/element.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::boot_modals {

// Set with the open flag by revisit_sign_in_preparation; cleared by "Enter".
inline veltra::GlobalSignal<bool> SIGN_IN_PREPARATION_REVISIT{[] { return false; }};

// The settings root page's "Revisit Bootcamp".
void revisit_sign_in_preparation();

veltra::Element LoginPreparingOverlay();

}  // namespace tavik::boot_modals
