#pragma once
// The PIN's hash, as stored and as the chat API checks it, and whether the
// user has passed a PIN check in this run. Main thread only.

#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::pin_gate {

// SHA-256 of "app.tabs.lck_key.v2:" + pin (as typed, not trimmed), then of
// each 32-byte digest again, 100,000 rounds in all; 64 lower-case hex digits.
// Synchronous: it runs in click handlers.
std::string hash_pin(std::string_view pin);

// The app lock was passed, or the server accepted the login PIN, in this
// run. Never stored; false at start and again after sign-out.
inline veltra::GlobalSignal<bool> APP_UNLOCKED{[] { return false; }};

}  // namespace tavik::pin_gate
