#pragma once
// The main thread owns all application state. Other threads reach it only
// through post_to_main, which wakes the GLib main loop of the default context.

#include <functional>

namespace veltra {

// Marks the calling thread as the main thread and attaches the runtime's
// dispatch source to the default GLib main context. The first call wins;
// a later call from another thread stops the program.
void init_main_thread();

namespace detail {
// True on the thread init_main_thread marked. Constant-initialised, so the
// check that guards every signal and global access is one load, inline.
extern constinit thread_local bool t_on_main_thread;
[[noreturn]] void off_main_thread(const char* what);
}  // namespace detail

inline bool is_main_thread() { return detail::t_on_main_thread; }

// Stops the program naming `what` when called off the main thread (or before
// init_main_thread), because such a call would corrupt main-thread state.
inline void assert_main_thread(const char* what) {
  if (!detail::t_on_main_thread) [[unlikely]]
    detail::off_main_thread(what);
}

// Thread-safe: runs `fn` on the main thread, in the order posted, at the
// next turn of the loop; posted by the runtime's own queued work, at the end
// of that work's turn instead (once: what `fn` posts waits for the next).
void post_to_main(std::function<void()> fn);

}  // namespace veltra
