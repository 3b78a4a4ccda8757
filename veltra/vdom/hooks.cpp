/*
 * Implements the two hooks that take a plain closure. The first render stores the closure in a
 * slot at the cursor; later renders step past that slot and discard the closure they were given.
 */
#include "veltra/vdom/hooks.h"

#include "veltra/fatal.h"

namespace veltra {

namespace {
struct DropSlot final : detail::HookSlot {
  explicit DropSlot(std::function<void()> f) : fn(std::move(f)) {}
  void on_unmount() override {
    // Empties fn before the call, so a repeated on_unmount runs nothing.
    if (fn) std::exchange(fn, nullptr)();
  }
  std::function<void()> fn;
};
}  // namespace

void use_effect(std::function<void()> fn) {
  detail::Scope& scope = detail::scope_for_hook("use_effect");
  using Node = std::unique_ptr<detail::EffectNode>;
  if (detail::next_hook<Node>(scope)) return;
  Node& node =
      detail::add_hook<Node>(scope, std::make_unique<detail::EffectNode>(scope.dom, scope, std::move(fn)));
  // Only queued here, because an effect must not run inside the render creating it.
  detail::queue_reaction(scope.dom, *node);
}

void use_drop(std::function<void()> fn) {
  detail::Scope& scope = detail::scope_for_hook("use_drop");
  if (scope.hook_cursor < scope.hooks.size()) {
    if (!dynamic_cast<DropSlot*>(scope.hooks[scope.hook_cursor].get())) {
      fatal("a component called its hooks in a different order than in its first render");
    }
    ++scope.hook_cursor;
    return;
  }
  scope.hooks.push_back(std::make_unique<DropSlot>(std::move(fn)));
  ++scope.hook_cursor;
}

}  // namespace veltra
