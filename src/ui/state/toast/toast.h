#pragma once
// The toast: one short text shown as a pill at the bottom of the window for
// 2800 ms. Fire and forget; a page that cannot run it loses the toast.

#include <string_view>

namespace tavik::toast {

void show_toast(std::string_view text);

// The same pill over the whole window rather than inside the app's frame:
// above the overlay layer, so it shows over the call's ring screen and
// surface, for a notice that must not wait for the call.
void show_window_toast(std::string_view text);

}  // namespace tavik::toast
