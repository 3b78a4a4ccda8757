#pragma once
// ProcessSignal<T>: a process-wide signal like GlobalSignal (created from its
// initialiser on first use, on the main thread), except that
// reset_all_global_signals() leaves it alone: it keeps its value until the
// process ends. For the few values that belong to the program run rather
// than to the signed-in account.
//
//   inline veltra::ProcessSignal<std::set<std::string>> SHOWN_ONCE{no_shown};

#include "veltra/vdom/signal.h"

namespace veltra {

template <typename T>
class ProcessSignal {
 public:
  using Init = T (*)();
  constexpr explicit ProcessSignal(Init init) : init_(init) {}
  ProcessSignal(const ProcessSignal&) = delete;
  ProcessSignal& operator=(const ProcessSignal&) = delete;

  Signal<T> signal() const {
    if (!created_) create();
    return Signal<T>(ref_);
  }

  const T& read() const { return signal().read(); }
  const T& peek() const { return signal().peek(); }
  template <typename F>
  void change(F fn) const {
    signal().change(std::move(fn));
  }

 private:
  void create() const {
    assert_main_thread("ProcessSignal");
    T value = [this] {
      detail::Tracking untracked(nullptr);
      return init_();
    }();
    if (created_) return;  // the initialiser itself used this signal
    ref_ = detail::insert_cell(std::make_unique<detail::Cell<T>>(std::move(value)));
    created_ = true;
  }

  Init init_;
  mutable detail::SlotRef ref_{};
  mutable bool created_ = false;
};

}  // namespace veltra
