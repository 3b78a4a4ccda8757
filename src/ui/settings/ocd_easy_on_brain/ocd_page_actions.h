#pragma once
// What the page's controls and effects do to its state, the PIN gate and
// the server. Saving, the reset request and the switch toggles refuse in Law
// Enforcement mode with the toast. Main thread only; the reset request runs
// as a task of the component whose handler calls send_reset_link.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/ui/settings/ocd_easy_on_brain/ocd_page_state.h"

namespace tavik::ocd_easy_on_brain {

// "Set" / "Change": opens the PIN card empty.
void open_pin_dialog(const OcdPageState& s);
void cancel_new_pin(const OcdPageState& s);
void cancel_current_pin(const OcdPageState& s);
// "Save PIN" / "Save new PIN": length and match checks, then the new hash is
// stored and pushed, and sent as the login PIN while that switch is on.
void save_pin(const OcdPageState& s);

void open_reset_box(const OcdPageState& s);
void cancel_reset_box(const OcdPageState& s);
void send_reset_link(const OcdPageState& s);

// The "login_pin" switch's change, after the switch row stored and pushed
// it: the server is told, as it checks that PIN at sign-in.
void login_pin_switched(bool on);

// The effects' bodies.
void check_current_pin(const OcdPageState& s);
void advance_keypad(const OcdPageState& s);

// Trimmed and ASCII-lower-cased, equal and not empty.
bool emails_match(std::string_view typed, std::string_view account);
// 300 -> "5:00", 61 -> "1:01".
std::string format_cooldown(std::int64_t secs);

}  // namespace tavik::ocd_easy_on_brain
