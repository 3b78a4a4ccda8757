#pragma once
// A screen that covers the whole window (the sign-in screen) holds this true
// while it is mounted, so the shell leaves its own chrome out.

#include "veltra/vdom/global_signal.h"

namespace tavik::ui_flags {

inline veltra::GlobalSignal<bool> FULL_SCREEN_PAGE_ACTIVE{[] { return false; }};

}  // namespace tavik::ui_flags
