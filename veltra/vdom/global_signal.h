#pragma once
// GlobalSignal<T>: a process-wide signal, created from its initialiser on
// first use (on the main thread). The initialiser may read the client store or
// other global signals; it runs untracked. Declare them as namespace-scope
// statics:
//
//   inline veltra::GlobalSignal<bool> SHOW_SELF_NOTES{init_show_self_notes_signal};
//
// reset_all_global_signals() re-runs the initialiser of every global signal
// and GlobalState (global_state.h) that has been created and writes the
// result (sign-out); subscribers of the signals whose value changed re-render.

#include "veltra/vdom/signal.h"

namespace veltra {

namespace detail {
// Remembers how to reset one created global: reset(global) on sign-out. A
// plain function per type, not a std::function per type: every translation
// unit that touches a global instantiates its creation.
void register_global_reset(void (*reset)(const void* global), const void* global);
}  // namespace detail

void reset_all_global_signals();

template <typename T>
class GlobalSignal {
 public:
  using Init = T (*)();
  constexpr explicit GlobalSignal(Init init) : init_(init) {}
  GlobalSignal(const GlobalSignal&) = delete;
  GlobalSignal& operator=(const GlobalSignal&) = delete;

  // The handle of the global's cell (to pass around like any signal).
  Signal<T> signal() const {
    if (!created_) [[unlikely]]
      create();
    return Signal<T>(ref_);
  }

  const T& read() const { return signal().read(); }
  const T& peek() const { return signal().peek(); }
  T operator()() const { return read(); }
  void set(T value) const { signal().set(std::move(value)); }
  template <typename F>
  void update(F fn) const {
    signal().update(std::move(fn));
  }
  template <typename F>
  void with_mut(F fn) const {
    signal().with_mut(std::move(fn));
  }
  template <typename F>
  void change(F fn) const {
    signal().change(std::move(fn));
  }

 private:
  void create() const {
    assert_main_thread("GlobalSignal");
    T value = initial();
    if (created_) return;  // the initialiser itself used this global
    ref_ = detail::insert_cell(std::make_unique<detail::Cell<T>>(std::move(value)));
    created_ = true;
    detail::register_global_reset(&GlobalSignal::reset, this);
  }
  static void reset(const void* global) {
    const auto* self = static_cast<const GlobalSignal*>(global);
    Signal<T>(self->ref_).set(self->initial());
  }
  T initial() const {
    detail::Tracking untracked(nullptr);
    return init_();
  }

  Init init_;
  mutable detail::SlotRef ref_{};
  mutable bool created_ = false;
};

}  // namespace veltra
