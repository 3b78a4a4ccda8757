#pragma once
// Internal: one mounted component instance. It owns its hooks (and through
// them its signals, memos and effects), its tasks, the contexts it provides
// and the tree its last render produced; its props stay in the component
// node that holds it.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "veltra/spawn.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/reactive.h"

namespace veltra::detail {

class DomCore;

struct HookSlot {
  virtual ~HookSlot() = default;
  // Runs before any hook of the scope is destroyed (use_drop).
  virtual void on_unmount() {}
};

template <typename T>
struct HookValue final : HookSlot {
  template <typename... A>
  explicit HookValue(A&&... args) : value(std::forward<A>(args)...) {}
  T value;
};

class Scope final : public Observer {
 public:
  Scope(DomCore& dom, Scope* parent, const ComponentData& component, ElementId parent_element);
  ~Scope() override;

  void on_dependency_changed() override;

  // Runs the component body with this scope current (hooks, tracking, its
  // task scope, and writes held until the body returns) and puts what it
  // returned in `out`.
  void run(VNode& out);

  DomCore& dom;
  Scope* const parent;
  const std::uint32_t height;
  void (*const fn)();
  const PropsOps* const ops;
  void* props;  // in the data of the node that holds this scope
  const ElementId parent_element;
  // Beside ops and props: a list's render reads the three for every row.
  bool dirty = false;

  std::vector<std::unique_ptr<HookSlot>> hooks;
  std::size_t hook_cursor = 0;
  // Made on first use (task_scope(), or a spawn while the body or a handler
  // runs): most components never spawn.
  std::shared_ptr<TaskScope> tasks;
  bool mounted = true;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> contexts;
  // The last render, mounted; an empty placeholder until the first. Held in
  // place, so the top node's slot points here.
  VNode root;
  // The mounted scopes' list, which owns them (DomCore's LiveScopes).
  Scope* prev_live = nullptr;
  Scope* next_live = nullptr;

  // The task scope, made if there is none yet; nullptr once unmounted.
  const std::shared_ptr<TaskScope>& task_scope();

  // Runs use_drop callbacks, cancels the tasks and destroys the hooks, in
  // that order; the scope is dead afterwards.
  void unmount();
};

// Owns the mounted scopes as an intrusive list: mounting and dropping one
// costs no allocation or lookup beside the scope's own.
class LiveScopes {
 public:
  LiveScopes() = default;
  ~LiveScopes();
  LiveScopes(const LiveScopes&) = delete;
  LiveScopes& operator=(const LiveScopes&) = delete;

  Scope& add(std::unique_ptr<Scope> scope);
  // Unlinks and destroys `scope`.
  void destroy(Scope& scope);

 private:
  Scope* head_ = nullptr;
};

// The scope whose body is running, or nullptr.
Scope* current_scope();
// current_scope(), or stops the program naming the hook used outside a body.
Scope& scope_for_hook(const char* hook);

}  // namespace veltra::detail
