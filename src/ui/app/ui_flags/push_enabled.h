#pragma once
// Whether in-app notifications are on. In memory only: every start and every
// sign-out begin with them on. Main thread only.

#include "veltra/vdom/global_signal.h"

namespace tavik::ui_flags {

namespace detail {
inline bool push_on() { return true; }
}  // namespace detail

inline veltra::GlobalSignal<bool> PUSH_ENABLED{detail::push_on};

// Its callers (the permissions page, the chat view) flip the flag, after
// refusing in Law Enforcement mode themselves.
inline void set_push_enabled(bool on) { PUSH_ENABLED.set(on); }

// The settings' push switch asks for notifications on or off. The desktop
// notifier needs no grant, so the answer is the switch itself.
inline void push_permission_request(bool on) { set_push_enabled(on); }

}  // namespace tavik::ui_flags
