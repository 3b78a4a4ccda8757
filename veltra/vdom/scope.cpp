/*
 * Runs component bodies and ends everything they own with their scope. run() makes the scope both
 * the current one, which hooks look up, and the current observer, so a later change to what the
 * body read comes back through on_dependency_changed() to the DomCore. LiveScopes owns the scopes
 * through raw links, and destroying one there unmounts it if that has not happened yet.
 */
#include "veltra/vdom/scope.h"

#include <string>

#include "veltra/fatal.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/dom_core.h"

namespace veltra::detail {

namespace {
Scope* g_current_scope = nullptr;

class CurrentScope {
 public:
  explicit CurrentScope(Scope* s) : previous_(g_current_scope) { g_current_scope = s; }
  ~CurrentScope() { g_current_scope = previous_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  Scope* previous_;
};
}  // namespace

Scope::Scope(DomCore& d, Scope* p, const ComponentData& component, ElementId parent_el)
    : dom(d),
      parent(p),
      height(p ? p->height + 1 : 0),
      fn(component.fn),
      ops(component.ops),
      props(component.props),
      parent_element(parent_el) {}

Scope::~Scope() {
  if (mounted) unmount();
}

const std::shared_ptr<TaskScope>& Scope::task_scope() {
  if (!tasks && mounted) tasks = std::make_shared<TaskScope>();
  return tasks;
}

void Scope::on_dependency_changed() { dom.mark_dirty(*this); }

void Scope::run(VNode& out) {
  // Outermost, so the writes held during the body are applied after the
  // body's other guards are gone.
  DeferWrites defer;
  // Cleared before the body, so a mark made during the run is not wiped out afterwards.
  dirty = false;
  begin_run();
  hook_cursor = 0;
  CurrentScope current(this);
  Tracking tracking(this);
  TaskScope::Enter enter(tasks);
  ops->render(fn, props, out);
}

void Scope::unmount() {
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)->on_unmount();
  // Cleared after the callbacks, so a task scope first made by one of them is still cancelled
  // below; from here on task_scope() makes none.
  mounted = false;
  if (tasks) {
    tasks->cancel_all();
    tasks.reset();
  }
  while (!hooks.empty()) hooks.pop_back();  // latest first
  contexts.clear();
}

// Goes from newest to oldest, as add() links at the front, and rereads the head because destroy()
// moves it.
LiveScopes::~LiveScopes() {
  while (head_) destroy(*head_);
}

Scope& LiveScopes::add(std::unique_ptr<Scope> scope) {
  Scope* s = scope.release();
  s->next_live = head_;
  if (head_) head_->prev_live = s;
  head_ = s;
  return *s;
}

void LiveScopes::destroy(Scope& scope) {
  if (scope.prev_live) {
    scope.prev_live->next_live = scope.next_live;
  } else {
    head_ = scope.next_live;
  }
  if (scope.next_live) scope.next_live->prev_live = scope.prev_live;
  // Deleted last, when the list no longer reaches it, because the destructor may run use_drop
  // callbacks.
  delete &scope;
}

Scope* current_scope() { return g_current_scope; }

Scope& scope_for_hook(const char* hook) {
  assert_main_thread(hook);
  if (!g_current_scope) fatal(std::string(hook) + " called outside a component body");
  return *g_current_scope;
}

std::weak_ptr<TaskScope> current_task_owner() {
  return g_current_scope ? std::weak_ptr<TaskScope>(g_current_scope->task_scope())
                         : std::weak_ptr<TaskScope>();
}

}  // namespace veltra::detail
