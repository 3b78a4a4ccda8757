#pragma once
// Internal: the observers behind use_memo, use_effect and use_resource.
//
// A memo recomputes when it is read while stale, and at the latest before the
// next render; it tells its readers only when its value changed. Effects and
// resources ("reactions") run after the render that created them and again
// after something they read changed, in the order they were created. Once
// one of them has dirtied a component, the rest wait for that render.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "veltra/spawn.h"
#include "veltra/task.h"
#include "veltra/vdom/reactive.h"
#include "veltra/vdom/signal.h"

namespace veltra::detail {

class DomCore;
class Scope;

class MemoBase : public Observer {
 public:
  explicit MemoBase(DomCore& dom) : dom_(dom) {}
  void on_dependency_changed() override;
  void refresh_if_stale() {
    if (stale_) recompute();
  }
  virtual void recompute() = 0;

 protected:
  using Observer::begin_run;
  DomCore& dom_;
  bool stale_ = false;
};

template <typename T>
struct MemoCell final : Cell<T> {
  MemoCell(MemoBase* n, T v) : Cell<T>(std::move(v)), node(n) {}
  void refresh() override { node->refresh_if_stale(); }
  MemoBase* node;
};

template <typename T>
class MemoNode final : public MemoBase {
 public:
  MemoNode(DomCore& dom, std::function<T()> fn) : MemoBase(dom), fn_(std::move(fn)) {
    begin_run();
    Tracking tracking(this);
    cell_ = insert_cell(std::make_unique<MemoCell<T>>(this, fn_()));
  }
  ~MemoNode() override { drop_cell(cell_); }

  void recompute() override {
    stale_ = false;
    begin_run();
    T next = [&] {
      Tracking tracking(this);
      return fn_();
    }();
    auto* c = static_cast<MemoCell<T>*>(find_cell(cell_));
    if constexpr (std::equality_comparable<T>) {
      if (c->value == next) return;
    }
    c->value = std::move(next);
    c->notify();
  }

  SlotRef cell() const { return cell_; }

 private:
  std::function<T()> fn_;
  SlotRef cell_;
};

class Reaction : public Observer {
 public:
  Reaction(DomCore& dom, Scope& scope);
  void on_dependency_changed() override;
  // Runs tracked, with the owning scope's task scope entered.
  void run();
  std::uint64_t order() const { return order_; }
  bool queued = false;
  // Left queued by a run that stopped for a render: the next run runs it
  // whatever the reactions before it dirty.
  bool deferred = false;

 protected:
  virtual void body() = 0;
  using Observer::begin_run;
  DomCore& dom_;
  std::weak_ptr<TaskScope> tasks_;

 private:
  std::uint64_t order_;
};

class EffectNode final : public Reaction {
 public:
  EffectNode(DomCore& dom, Scope& scope, std::function<void()> fn)
      : Reaction(dom, scope), fn_(std::move(fn)) {}

 private:
  void body() override { fn_(); }
  std::function<void()> fn_;
};

// Queues a reaction to run after the next render (or soon, when none is due).
void queue_reaction(DomCore& dom, Reaction& r);

template <typename T>
class ResourceNode final : public Reaction {
 public:
  ResourceNode(DomCore& dom, Scope& scope, std::function<Task<T>()> factory)
      : Reaction(dom, scope), factory_(std::move(factory)) {}

  SlotRef value() const { return value_.ref(); }

  // Cancels the running task and starts a new one.
  void restart() { run(); }

 private:
  void body() override {
    std::shared_ptr<TaskScope> tasks = tasks_.lock();
    if (!tasks) return;
    if (task_) tasks->cancel(task_);
    Task<T> task = factory_();
    {
      // The task itself runs later, untracked.
      Tracking untracked(nullptr);
      task_ = tasks->spawn([ref = value_.ref(), t = std::move(task)]() mutable -> Task<void> {
        T result = co_await std::move(t);
        write_cell<std::optional<T>>(ref, std::optional<T>(std::move(result)));
      });
    }
  }

  std::function<Task<T>()> factory_;
  OwnedCell<std::optional<T>> value_;
  TaskId task_ = 0;
};

}  // namespace veltra::detail
