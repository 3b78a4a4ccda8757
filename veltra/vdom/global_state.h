#pragma once
// GlobalState<T>: process-wide plain state that belongs to the signed-in
// account, for what nothing renders from (in-flight sets, pending queues,
// running flags). Created from its initialiser on first use, on the main
// thread, and re-initialised by reset_all_global_signals() (sign-out), so the
// next account starts clean.
//
//   inline veltra::GlobalState<std::set<std::string>> SENDS_IN_FLIGHT;
//   SENDS_IN_FLIGHT->insert(id);
//
// Unlike GlobalSignal, reads subscribe nobody and writes tell nobody. The
// value is never destroyed (it may be used until the process ends), and a
// reference to it stays valid across resets: the value is re-assigned in place.

#include <type_traits>

#include "veltra/main_thread.h"
#include "veltra/vdom/global_signal.h"

namespace veltra {

template <typename T>
class GlobalState {
 public:
  using Init = T (*)();
  // Starts from a value-initialised T.
  constexpr GlobalState() requires std::is_default_constructible_v<T> : init_([] { return T{}; }) {}
  constexpr explicit GlobalState(Init init) : init_(init) {}
  GlobalState(const GlobalState&) = delete;
  GlobalState& operator=(const GlobalState&) = delete;

  // Main thread only.
  T& get() const {
    assert_main_thread("GlobalState");
    if (!value_) create();
    return *value_;
  }
  T& operator*() const { return get(); }
  T* operator->() const { return &get(); }

 private:
  void create() const {
    T* value = new T(initial());
    if (value_) {  // the initialiser itself used this global
      delete value;
      return;
    }
    value_ = value;
    detail::register_global_reset(&GlobalState::reset, this);
  }
  static void reset(const void* global) {
    const auto* self = static_cast<const GlobalState*>(global);
    *self->value_ = self->initial();
  }
  T initial() const {
    detail::Tracking untracked(nullptr);
    return init_();
  }

  Init init_;
  mutable T* value_ = nullptr;
};

}  // namespace veltra
