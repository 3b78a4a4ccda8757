#pragma once
// Callback<Args...>: an event handler passed down in props. Two callbacks
// always compare equal, so a new closure alone never re-renders the child;
// comparing the child's old props with the new ones (old == new) hands the
// old callback the new closure, so the child always calls the latest one.
//
// Calling runs the closure with the task scope of the component that created
// it entered, so a task it spawns belongs to that component, not to the child
// that happened to call it.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "veltra/spawn.h"

namespace veltra {

namespace detail {
// The task scope of the component whose body is running, if any.
std::weak_ptr<TaskScope> current_task_owner();
}  // namespace detail

template <typename... Args>
class Callback {
 public:
  Callback() = default;

  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, Callback> && std::is_invocable_v<F&, Args...>)
      Callback(F fn)  // NOLINT(google-explicit-constructor): a closure is a callback
      : box_(std::make_shared<Box>(
            Box{std::function<void(Args...)>(std::move(fn)), detail::current_task_owner()})) {}

  void operator()(Args... args) const {
    if (!box_ || !box_->fn) return;
    auto fn = box_->fn;  // the closure may replace itself while it runs
    std::shared_ptr<TaskScope> owner = box_->owner.lock();
    if (owner) {
      TaskScope::Enter enter(*owner);
      fn(std::forward<Args>(args)...);
    } else {
      fn(std::forward<Args>(args)...);
    }
  }

  explicit operator bool() const { return box_ && box_->fn; }

  // `latest` is the newer callback: its closure becomes this one's.
  bool operator==(const Callback& latest) const {
    if (!box_) {
      box_ = latest.box_;
    } else if (box_ != latest.box_) {
      if (latest.box_) {
        box_->fn = latest.box_->fn;
        box_->owner = latest.box_->owner;
      } else {
        box_->fn = nullptr;
      }
    }
    return true;
  }

 private:
  struct Box {
    std::function<void(Args...)> fn;
    std::weak_ptr<TaskScope> owner;
  };
  mutable std::shared_ptr<Box> box_;
};

}  // namespace veltra
