#pragma once
// Hooks: state that belongs to one component instance, identified by the
// order of the calls in the component's body. Call them at the top level of
// the body, in the same order on every render (an early return before the
// first hook is fine). Each hook is created on the first render and returned
// unchanged afterwards: its initialiser or closure is the first render's, so
// let closures read signals rather than values that may change.
//
//   auto count = use_signal(0);                       // Signal<int>
//   auto label = use_memo([=] { return fmt::format("{}", count.read()); });
//   use_effect([=] { spdlog::info("count {}", count.read()); });
//   auto& cache = use_hook([] { return std::map<int, int>{}; });
//   use_drop([] { ... });                             // when the instance goes
//   provide_context(screen); auto s = use_context<Signal<Screen>>();
//   auto profile = use_resource([=] { return fetch(id.read()); });
//
// Effects run after the render that created them (never inside it) and again
// after what they read changed, in creation order. A resource's factory is an
// ordinary function returning the Task: the reads it makes while building the
// task are tracked, and a change restarts it (the old task is destroyed).

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "veltra/fatal.h"
#include "veltra/task.h"
#include "veltra/vdom/reactions.h"
#include "veltra/vdom/scope.h"
#include "veltra/vdom/signal.h"

namespace veltra {

namespace detail {

// The hook at the cursor, or nullptr when the body creates it now.
template <typename T>
T* next_hook(Scope& scope) {
  if (scope.hook_cursor == scope.hooks.size()) return nullptr;
  auto* slot = dynamic_cast<HookValue<T>*>(scope.hooks[scope.hook_cursor].get());
  if (!slot) fatal("a component called its hooks in a different order than in its first render");
  ++scope.hook_cursor;
  return &slot->value;
}

template <typename T, typename... A>
T& add_hook(Scope& scope, A&&... args) {
  auto slot = std::make_unique<HookValue<T>>(std::forward<A>(args)...);
  T& value = slot->value;
  scope.hooks.push_back(std::move(slot));
  ++scope.hook_cursor;
  return value;
}

template <typename I, bool = std::is_invocable_v<I&>>
struct SignalInit {
  using type = I;
};
template <typename I>
struct SignalInit<I, true> {
  using type = std::invoke_result_t<I&>;
};

}  // namespace detail

// A value kept for the life of the instance, made by init() on the first render.
template <typename F>
auto& use_hook(F init) {
  using T = std::invoke_result_t<F&>;
  detail::Scope& scope = detail::scope_for_hook("use_hook");
  if (T* existing = detail::next_hook<T>(scope)) return *existing;
  return detail::add_hook<T>(scope, init());
}

// A signal owned by the instance. `init` is the initial value, or a function
// that makes it (called on the first render only).
template <typename I>
auto use_signal(I init) {
  using Made = typename detail::SignalInit<I>::type;
  // A string literal makes a std::string signal.
  using T = std::conditional_t<std::is_same_v<std::decay_t<Made>, const char*>, std::string, Made>;
  detail::Scope& scope = detail::scope_for_hook("use_signal");
  using Owned = detail::OwnedCell<T>;
  if (Owned* existing = detail::next_hook<Owned>(scope)) return Signal<T>(existing->ref());
  if constexpr (std::is_invocable_v<I&>) {
    return Signal<T>(detail::add_hook<Owned>(scope, init()).ref());
  } else {
    return Signal<T>(detail::add_hook<Owned>(scope, std::move(init)).ref());
  }
}

// A value derived from signals, recomputed when what fn read changed.
template <typename F>
auto use_memo(F fn) {
  using T = std::invoke_result_t<F&>;
  detail::Scope& scope = detail::scope_for_hook("use_memo");
  using Node = std::unique_ptr<detail::MemoNode<T>>;
  if (Node* existing = detail::next_hook<Node>(scope)) return Memo<T>((*existing)->cell());
  Node& node = detail::add_hook<Node>(scope, std::make_unique<detail::MemoNode<T>>(scope.dom, std::move(fn)));
  return Memo<T>(node->cell());
}

void use_effect(std::function<void()> fn);

// Runs fn when the instance is unmounted (before its signals are dropped).
void use_drop(std::function<void()> fn);

// Makes `value` visible to this component's descendants through
// use_context<T>() (replacing an earlier value of the same type).
template <typename T>
void provide_context(T value) {
  detail::Scope& scope = detail::scope_for_hook("provide_context");
  auto shared = std::make_shared<T>(std::move(value));
  for (auto& [type, v] : scope.contexts) {
    if (type == std::type_index(typeid(T))) {
      v = std::move(shared);
      return;
    }
  }
  scope.contexts.emplace_back(std::type_index(typeid(T)), std::move(shared));
}

// The nearest value of type T provided by this component or an ancestor;
// stops the program when there is none.
template <typename T>
T use_context() {
  detail::Scope& scope = detail::scope_for_hook("use_context");
  for (detail::Scope* s = &scope; s; s = s->parent) {
    for (auto& [type, v] : s->contexts) {
      if (type == std::type_index(typeid(T))) return *static_cast<T*>(v.get());
    }
  }
  fatal(std::string("use_context: no ancestor provides ") + typeid(T).name());
}

// The result of a use_resource: empty until the task has finished once; a
// restart keeps the last result until the new one arrives.
template <typename T>
class Resource {
 public:
  Resource() = default;
  Resource(Signal<std::optional<T>> value, detail::SlotRef node) : value_(value), node_(node) {}

  const std::optional<T>& read() const { return value_.read(); }
  const std::optional<T>& peek() const { return value_.peek(); }
  // Destroys the running task and starts the factory's task again.
  void restart() const {
    if (auto* n = static_cast<detail::ResourceNode<T>*>(detail::find_observer(node_))) n->restart();
  }
  bool operator==(const Resource&) const = default;

 private:
  Signal<std::optional<T>> value_;
  detail::SlotRef node_;
};

template <typename F>
auto use_resource(F factory) {
  using TaskType = std::invoke_result_t<F&>;
  using T = decltype(std::declval<typename TaskType::promise_type&>().take());
  detail::Scope& scope = detail::scope_for_hook("use_resource");
  using Node = std::unique_ptr<detail::ResourceNode<T>>;
  if (Node* existing = detail::next_hook<Node>(scope)) {
    return Resource<T>(Signal<std::optional<T>>((*existing)->value()), (*existing)->ref());
  }
  Node& node = detail::add_hook<Node>(
      scope, std::make_unique<detail::ResourceNode<T>>(scope.dom, scope, std::move(factory)));
  node->run();
  return Resource<T>(Signal<std::optional<T>>(node->value()), node->ref());
}

}  // namespace veltra
