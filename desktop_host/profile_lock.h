#pragma once
// One program per profile (its data folder, where the client store lives):
// a start whose folder another program holds says so and ends before it
// reads or writes anything. On one session bus the application id already
// sends a second start to the first (single_instance.h); this holds where
// the bus cannot: a second desktop session, or a start without a bus.

#include <string_view>

namespace tavik::desktop_host {

inline constexpr std::string_view kProfileInUseText = "Tavik Chat is already open with this profile.";
inline constexpr std::string_view kProfileUnlockableText =
    "Tavik Chat can't start: its profile folder can't be locked, so it can't tell whether another copy is "
    "using it.";

// Takes the lock of the store's data folder for the rest of the process.
// False when another program holds it (kProfileInUseText), or when the
// folder cannot be locked at all (kProfileUnlockableText, with the folder's
// reason below it): the text has been shown (a dialog when there is a
// display, and standard error) and this process should end.
// Main thread; once, before the store is read.
bool hold_profile(bool has_display);

}  // namespace tavik::desktop_host
