#pragma once
// The main thread owns all application state. Other threads reach it only
// through post_to_main, which wakes the GLib main loop of the default context.

#include <functional>

namespace veltra {

// Marks the calling thread as the main thread and attaches the runtime's
// dispatch source to the default GLib main context. The first call wins;
// a later call from another thread stops the program.
void init_main_thread();

bool is_main_thread();

// Stops the program naming `what` when called off the main thread (or before
// init_main_thread), because such a call would corrupt main-thread state.
void assert_main_thread(const char* what);

// Thread-safe: runs `fn` on the main thread at the next loop turn, in the
// order posted.
void post_to_main(std::function<void()> fn);

}  // namespace veltra
