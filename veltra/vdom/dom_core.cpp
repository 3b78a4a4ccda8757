#include "veltra/vdom/dom_core.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "veltra/main_thread.h"

namespace veltra::detail {

namespace {
// A component that keeps writing new values into what it reads would render
// for ever; after this many rounds the rest waits for the next render.
constexpr int kMaxRenderRounds = 100;
std::uint64_t g_next_reaction_order = 1;
}  // namespace

void MemoBase::on_dependency_changed() {
  if (stale_) return;
  stale_ = true;
  dom_.queue_memo(*this);
}

Reaction::Reaction(DomCore& dom, Scope& scope)
    : dom_(dom), tasks_(scope.task_scope()), order_(g_next_reaction_order++) {}

void Reaction::on_dependency_changed() { dom_.queue_reaction(*this); }

void Reaction::run() {
  std::shared_ptr<TaskScope> tasks = tasks_.lock();
  if (!tasks) return;
  begin_run();
  Tracking tracking(this);
  TaskScope::Enter enter(*tasks);
  body();
}

void queue_reaction(DomCore& dom, Reaction& r) { dom.queue_reaction(r); }

DomCore::DomCore(VNode root) : root_(std::move(root)) { nodes_.resize(1); }

DomCore::~DomCore() {
  // use_drop callbacks may still write signals: nobody is to be woken now.
  on_work_ = nullptr;
  rendering_ = true;
  internal_tasks_.cancel_all();
  if (built_) unmount(root_);
}

void DomCore::rebuild(MutationWriter& out) {
  assert_main_thread("VirtualDom::rebuild");
  graveyard_.clear();  // the loop did not turn since the last render
  out_ = &out;
  rendering_ = true;
  if (built_) {
    // The page started over with an empty mount element: send the same
    // tree again under fresh ids, without rendering anything.
    nodes_.assign(1, NodeSlot{});
    free_ids_.clear();
    reemit_ = true;
  }
  std::vector<ElementId> roots;
  create(root_, 0, nullptr, roots);
  reemit_ = false;
  out.append_children(0, roots);
  built_ = true;
  rendering_ = false;
  out_ = nullptr;
  if (!reactions_.empty()) schedule_reactions();
  schedule_sweep();
  work_signalled_ = false;
  if (has_work()) signal_work();
}

void DomCore::render(MutationWriter& out) {
  assert_main_thread("VirtualDom::render");
  if (!built_) {
    rebuild(out);
    return;
  }
  graveyard_.clear();  // the loop did not turn since the last render
  out_ = &out;
  rendering_ = true;
  flush_memos();
  for (int round = 0; !dirty_.empty() && round < kMaxRenderRounds; ++round) {
    // Parents first: a parent's render may re-render or drop its children.
    std::vector<std::pair<std::uint64_t, SlotRef>> due;  // (height, then the order marked dirty)
    std::uint64_t seq = 0;
    for (SlotRef ref : std::exchange(dirty_, {})) {
      if (auto* s = static_cast<Scope*>(find_observer(ref)); s && s->dirty) {
        due.emplace_back((std::uint64_t{s->height} << 32) | seq++, ref);
      }
    }
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, ref] : due) {
      auto* s = static_cast<Scope*>(find_observer(ref));
      if (s && s->dirty) render_scope(*s);
    }
    flush_memos();
  }
  if (!dirty_.empty())
    spdlog::warn("veltra: components still dirty after {} render rounds", kMaxRenderRounds);
  rendering_ = false;
  out_ = nullptr;
  if (!reactions_.empty()) schedule_reactions();
  schedule_sweep();
  work_signalled_ = false;
  if (has_work()) signal_work();
}

std::optional<ElementId> DomCore::find_key(std::string_view key) const {
  std::vector<const VNode*> stack{&root_};
  while (!stack.empty()) {
    const VNode* n = stack.back();
    stack.pop_back();
    if (n->has_key && n->key() == key) return first_root(*n);
    if (n->kind == NodeKind::Component) {
      if (n->component->scope) stack.push_back(&n->component->scope->root);
    } else {
      for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
  }
  return std::nullopt;
}

void DomCore::mark_dirty(Scope& scope) {
  if (scope.dirty) return;
  scope.dirty = true;
  dirty_.push_back(scope.ref());
  signal_work();
}

void DomCore::queue_memo(MemoBase& memo) {
  stale_memos_.push_back(memo.ref());
  signal_work();
}

void DomCore::queue_reaction(Reaction& reaction) {
  if (reaction.queued) return;
  reaction.queued = true;
  reactions_.push_back(reaction.ref());
  schedule_reactions();
}

void DomCore::signal_work() {
  if (rendering_ || work_signalled_ || !on_work_) return;
  work_signalled_ = true;
  on_work_();
}

void DomCore::flush_memos() {
  while (!stale_memos_.empty()) {
    for (SlotRef ref : std::exchange(stale_memos_, {})) {
      if (auto* m = static_cast<MemoBase*>(find_observer(ref))) m->refresh_if_stale();
    }
  }
}

void DomCore::schedule_reactions() {
  if (rendering_ || reactions_scheduled_) return;
  reactions_scheduled_ = true;
  internal_tasks_.spawn([this]() -> Task<void> {
    reactions_scheduled_ = false;
    run_reactions();
    co_return;
  });
}

void DomCore::schedule_sweep() {
  if (graveyard_.empty() || sweep_scheduled_) return;
  sweep_scheduled_ = true;
  // Queued after the effects, and like them held while the engine reads the
  // answer that carries the batch.
  internal_tasks_.spawn([this]() -> Task<void> {
    sweep_scheduled_ = false;
    std::vector<VNode> dead;
    dead.swap(graveyard_);
    dead.clear();
    // The next render reuses the room.
    if (graveyard_.empty()) graveyard_.swap(dead);
    co_return;
  });
}

void DomCore::run_reactions() {
  // Effects see the page as the render left it: while a render is due, they
  // wait for it (render() schedules them again). So once one has dirtied a
  // component, the rest wait too, still queued and in their order, and the
  // render's batch leaves before them. A run that holds reactions left over
  // like that does not stop, so a reaction that dirties something every time
  // cannot keep the later ones waiting for ever.
  if (!dirty_.empty()) return;
  std::vector<std::pair<std::uint64_t, SlotRef>> due;
  bool may_stop = true;
  for (SlotRef ref : std::exchange(reactions_, {})) {
    if (auto* r = static_cast<Reaction*>(find_observer(ref))) {
      due.emplace_back(r->order(), ref);
      if (r->deferred) may_stop = false;
    }
  }
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < due.size(); ++i) {
    auto* r = static_cast<Reaction*>(find_observer(due[i].second));
    if (r == nullptr) continue;
    r->queued = false;
    r->deferred = false;
    r->run();
    if (!may_stop || dirty_.empty()) continue;
    for (std::size_t rest = i + 1; rest < due.size(); ++rest) {
      if (auto* left = static_cast<Reaction*>(find_observer(due[rest].second))) {
        left->deferred = true;
        reactions_.push_back(due[rest].second);
      }
    }
    return;
  }
}

Scope& DomCore::mount_scope(ComponentData& c, Scope* parent, ElementId parent_element) {
  Scope& scope = scopes_.add(std::make_unique<Scope>(*this, parent, c, parent_element));
  c.scope = &scope;
  return scope;
}

void DomCore::render_scope(Scope& scope) {
  ++rerenders_;
  VNode next;
  scope.run(next);
  diff(scope.root, next, scope.parent_element, &scope);
  graveyard_.push_back(std::move(scope.root));
  scope.root = std::move(next);
  point_slot_at_root(scope);
}

void DomCore::point_slot_at_root(Scope& scope) {
  // Only the top node moved: the nodes below it live in its children's
  // buffers, and a component node's data on the heap.
  VNode& root = scope.root;
  if (root.kind != NodeKind::Fragment && root.kind != NodeKind::Component && root.id != 0)
    nodes_[root.id].node = &root;
}

void DomCore::drop_scope(Scope& scope) {
  unmount(scope.root);
  graveyard_.push_back(std::move(scope.root));
  scope.unmount();
  scopes_.destroy(scope);
}

ElementId DomCore::alloc_id(VNode& n, ElementId parent, Scope* owner) {
  ElementId id;
  if (!free_ids_.empty()) {
    id = free_ids_.back();
    free_ids_.pop_back();
  } else {
    id = static_cast<ElementId>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[id] = {&n, parent, owner};
  n.id = id;
  return id;
}

void DomCore::free_id(ElementId id) {
  if (id == 0 || id >= nodes_.size() || !nodes_[id].node) return;
  nodes_[id] = {};
  free_ids_.push_back(id);
}

}  // namespace veltra::detail
