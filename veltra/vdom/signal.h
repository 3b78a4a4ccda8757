#pragma once
// Signal<T>: a cheap copyable handle to a reactive value owned by a component
// (use_signal) or by the process (GlobalSignal). Main thread only.
//
// - read() subscribes the running render, memo or effect; peek() does not.
// - set(), update(fn) and with_mut(fn) write; subscribers are marked dirty,
//   unless the new value equals the old one (then nobody is told).
// - change(fn) writes in place and tells subscribers when fn says it changed
//   something: nothing is copied or compared, for a large value whose
//   writer knows what it changed.
// - Writes made while a component body runs are applied when it returns.
// - Writing through a handle whose owner is gone does nothing; reading
//   through one stops the program (alive() tells which).

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "veltra/main_thread.h"
#include "veltra/vdom/reactive.h"

namespace veltra {

namespace detail {
template <typename T>
void write_cell(SlotRef ref, T&& value);
}  // namespace detail

// What every readable handle offers.
template <typename T>
class Readable {
 public:
  const T& read() const {
    detail::Cell<T>& c = cell();
    c.track();
    return c.value;
  }
  const T& peek() const { return cell().value; }
  // How many writes have changed the value (those that told subscribers),
  // without subscribing: equal counts mean the same value.
  std::uint64_t changes() const { return cell().changes(); }
  // A copy of the value, subscribing like read().
  T operator()() const { return read(); }
  bool alive() const { return detail::find_cell(ref_) != nullptr; }

  bool operator==(const Readable&) const = default;

  // A handle to nothing yet (a prop filled in later), as a default Signal.
  Readable() = default;

 protected:
  explicit Readable(detail::SlotRef ref) : ref_(ref) {}

  detail::Cell<T>& cell() const {
    assert_main_thread("signal read");
    detail::CellBase* c = detail::find_cell(ref_);
    if (!c) detail::dead_signal_read();
    c->refresh();
    return static_cast<detail::Cell<T>&>(*c);
  }

  detail::SlotRef ref_;
};

template <typename T>
class Signal : public Readable<T> {
 public:
  Signal() = default;
  explicit Signal(detail::SlotRef ref) : Readable<T>(ref) {}

  void set(T value) const { detail::write_cell<T>(this->ref_, std::move(value)); }

  // Writes fn(current value).
  template <typename F>
  requires std::convertible_to<std::invoke_result_t<F&, const T&>, T>
  void update(F fn) const {
    assert_main_thread("signal write");
    if (detail::writes_deferred()) {
      detail::defer_write([s = *this, fn = std::move(fn)]() mutable { s.update(std::move(fn)); });
      return;
    }
    auto* c = static_cast<detail::Cell<T>*>(detail::find_cell(this->ref_));
    if (!c) return;
    set(fn(std::as_const(c->value)));
  }

  // Changes the value in place through fn(T&).
  template <typename F>
  requires std::invocable<F&, T&>
  void with_mut(F fn) const {
    assert_main_thread("signal write");
    if (detail::writes_deferred()) {
      detail::defer_write([s = *this, fn = std::move(fn)]() mutable { s.with_mut(std::move(fn)); });
      return;
    }
    auto* c = static_cast<detail::Cell<T>*>(detail::find_cell(this->ref_));
    if (!c) return;
    if constexpr (std::equality_comparable<T> && std::copy_constructible<T>) {
      T before = c->value;
      fn(c->value);
      if (before == c->value) return;
    } else {
      fn(c->value);
    }
    c->notify();
  }

  // Changes the value in place through fn(T&), which returns whether it
  // changed anything; subscribers are told only then. Unlike with_mut, the
  // value is neither copied nor compared.
  template <typename F>
  requires std::is_invocable_r_v<bool, F&, T&>
  void change(F fn) const {
    assert_main_thread("signal write");
    if (detail::writes_deferred()) {
      detail::defer_write([s = *this, fn = std::move(fn)]() mutable { s.change(std::move(fn)); });
      return;
    }
    auto* c = static_cast<detail::Cell<T>*>(detail::find_cell(this->ref_));
    if (!c) return;
    if (fn(c->value)) c->notify();
  }

  detail::SlotRef slot() const { return this->ref_; }
};

// The value of a use_memo: read-only, recomputed when what it read changed.
template <typename T>
class Memo : public Readable<T> {
 public:
  Memo() = default;
  explicit Memo(detail::SlotRef ref) : Readable<T>(ref) {}
};

namespace detail {

template <typename T>
void write_cell(SlotRef ref, T&& value) {
  assert_main_thread("signal write");
  if (writes_deferred()) {
    defer_write([ref, v = std::move(value)]() mutable { write_cell<T>(ref, std::move(v)); });
    return;
  }
  auto* c = static_cast<Cell<T>*>(find_cell(ref));
  if (!c) return;
  if constexpr (std::equality_comparable<T>) {
    if (c->value == value) return;
  }
  c->value = std::move(value);
  c->notify();
}

// Owns a cell for as long as it lives (a component's use_signal).
template <typename T>
class OwnedCell {
 public:
  template <typename... A>
  explicit OwnedCell(A&&... args) : ref_(insert_cell(std::make_unique<Cell<T>>(std::forward<A>(args)...))) {}
  ~OwnedCell() { drop_cell(ref_); }
  OwnedCell(const OwnedCell&) = delete;
  OwnedCell& operator=(const OwnedCell&) = delete;
  SlotRef ref() const { return ref_; }

 private:
  SlotRef ref_;
};

}  // namespace detail

}  // namespace veltra
