#pragma once
// StoredSignal<T>: a global signal that mirrors a client-store key. It starts
// from `load` (which reads the key) and every set writes the key through
// `store` before the signal, so whoever reacts to the signal finds the store
// already agreeing. The global reset (sign-out) re-runs `load`.
//
//   inline app_client_store::StoredSignal<std::string> PROFILE_BIRTHDAY{load_birthday, store_birthday};
//
// Writes go through set, with_mut and change only: the key and the signal
// cannot drift apart. A signal given its key defers the writes of change
// until the key's bytes are needed (deferred_writes.h): for a large value
// that changes an entry at a time, whose store would otherwise encode it
// whole on every change; its `store` must write that key and no other.
// Main thread only.

#include <string_view>
#include <type_traits>
#include <utility>

#include "client_store/deferred_writes.h"
#include "veltra/vdom/global_signal.h"

namespace app_client_store {

template <typename T>
class StoredSignal {
 public:
  using Load = T (*)();
  using Store = void (*)(const T&);
  constexpr StoredSignal(Load load, Store store) : signal_(load), store_(store) {}
  constexpr StoredSignal(Load load, Store store, std::string_view key)
      : signal_(load), store_(store), key_(key) {}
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
  // Tells the readers to read again; the value and the key stay as they
  // are. For state kept beside the value that its readers also show.
  void notify() const {
    signal_.change([](T&) { return true; });
  }
  // Changes the value in place through fn(T&), which returns whether it
  // changed anything; only then is the key written (or, with a key given,
  // marked to be written) and are subscribers told. Nothing is copied or
  // compared.
  template <typename F>
  requires std::is_invocable_r_v<bool, F&, T&>
  void change(F fn) const {
    signal_.change([this, fn = std::move(fn)](T& value) mutable {
      if (!fn(value)) return false;
      if (key_.empty()) {
        store_(value);
      } else {
        defer_key_write(key_, [this] { store_(signal_.peek()); });
      }
      return true;
    });
  }

 private:
  veltra::GlobalSignal<T> signal_;
  Store store_;
  std::string_view key_;
};

}  // namespace app_client_store
