#pragma once
// StoredSignal<T>: a global signal that mirrors a client-store key. It starts
// from `load` (which reads the key) and every set writes the key through
// `store` before the signal, so whoever reacts to the signal finds the store
// already agreeing. The global reset (sign-out) re-runs `load`.
//
//   inline app_client_store::StoredSignal<std::string> PROFILE_BIRTHDAY{load_birthday, store_birthday};
//
// Writes go through set only: the key and the signal cannot drift apart.
// Main thread only.

#include <utility>

#include "veltra/vdom/global_signal.h"

namespace app_client_store {

template <typename T>
class StoredSignal {
 public:
  using Load = T (*)();
  using Store = void (*)(const T&);
  constexpr StoredSignal(Load load, Store store) : signal_(load), store_(store) {}
  StoredSignal(const StoredSignal&) = delete;
  StoredSignal& operator=(const StoredSignal&) = delete;

  const T& read() const { return signal_.read(); }
  const T& peek() const { return signal_.peek(); }
  T operator()() const { return read(); }

  // Writes the key, even when the value is unchanged (a store function may
  // write more than the value), then the signal.
  void set(T value) const {
    store_(value);
    signal_.set(std::move(value));
  }
  // Changes a copy of the value through fn(T&), then sets it.
  template <typename F>
  void with_mut(F fn) const {
    T value = peek();
    fn(value);
    set(std::move(value));
  }

 private:
  veltra::GlobalSignal<T> signal_;
  Store store_;
};

}  // namespace app_client_store
