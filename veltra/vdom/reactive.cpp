/*
 * Keeps observers and cells in two slot tables and reaches them by handle, so a dropped one is
 * found as nullptr, not through a dangling pointer. A read passes through track(), which files the
 * current observer with its run number; a write ends in notify(), which calls back those whose run
 * still matches. The current observer and the held writes are plain globals, so the guards that
 * change them must nest.
 */
#include "veltra/vdom/reactive.h"

#include <algorithm>
#include <utility>

#include "veltra/fatal.h"
#include "veltra/main_thread.h"

namespace veltra::detail {

namespace {

// Slot 0 is never used, so a default-constructed handle is always dead.
template <typename P>
class SlotTable {
 public:
  SlotTable() : slots_(1) {}

  SlotRef insert(P value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[index].value = std::move(value);
    return {index, slots_[index].generation};
  }

  P* find(SlotRef ref) {
    if (ref.index == 0 || ref.index >= slots_.size()) return nullptr;
    Slot& s = slots_[ref.index];
    return s.generation == ref.generation ? &s.value : nullptr;
  }

  // Hands the value out so that its destruction runs after the slot is free.
  P erase(SlotRef ref) {
    if (!find(ref)) return P{};
    Slot& s = slots_[ref.index];
    P out = std::move(s.value);
    s.value = P{};
    // Makes handles already given out miss: once {3, 1} is erased, the slot is reused as {3, 2}
    // and find({3, 1}) returns nullptr.
    ++s.generation;
    free_.push_back(ref.index);
    return out;
  }

 private:
  struct Slot {
    P value{};
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Built on first use, so it is ready even for an observer created during static initialisation.
SlotTable<Observer*>& observers() {
  static SlotTable<Observer*> table;
  return table;
}

SlotTable<std::unique_ptr<CellBase>>& cells() {
  static SlotTable<std::unique_ptr<CellBase>> table;
  return table;
}

Observer* g_current = nullptr;
int g_defer_depth = 0;
std::vector<std::function<void()>> g_deferred;

}  // namespace

Observer::Observer() { ref_ = observers().insert(this); }
Observer::~Observer() { observers().erase(ref_); }

Observer* find_observer(SlotRef ref) {
  Observer** o = observers().find(ref);
  return o ? *o : nullptr;
}

Tracking::Tracking(Observer* observer) : previous_(g_current) { g_current = observer; }
Tracking::~Tracking() { g_current = previous_; }
Observer* current_observer() { return g_current; }

void CellBase::track() {
  Observer* o = g_current;
  if (!o) return;
  Subscriber s{o->ref(), o->run()};
  // Looks at the last entry only, which is cheap and catches one observer reading the cell
  // repeatedly; repeats with another reader in between stay until compact().
  if (!subscribers_.empty() && subscribers_.back().observer == s.observer &&
      subscribers_.back().run == s.run) {
    return;
  }
  subscribers_.push_back(s);
  // Stale and repeated entries are dropped once the list has doubled.
  if (subscribers_.size() > 2 * compacted_size_ + 16) compact();
}

void CellBase::compact() {
  std::erase_if(subscribers_, [](const Subscriber& s) {
    Observer* o = find_observer(s.observer);
    return !o || o->run() != s.run;
  });
  // unique() compares neighbours only, so repeats must be adjacent. The index is enough to sort
  // by: with stale entries gone, those sharing an index are the same observer and run.
  std::sort(subscribers_.begin(), subscribers_.end(),
            [](const Subscriber& a, const Subscriber& b) { return a.observer.index < b.observer.index; });
  subscribers_.erase(std::unique(subscribers_.begin(), subscribers_.end(),
                                 [](const Subscriber& a, const Subscriber& b) {
                                   return a.observer == b.observer && a.run == b.run;
                                 }),
                     subscribers_.end());
  // Sets the next limit: with 10 left, the 37th entry triggers the next compaction; from an empty
  // list it is the 17th.
  compacted_size_ = subscribers_.size();
}

void CellBase::notify() {
  ++changes_;
  std::vector<Subscriber> subs;
  // Taken out first, so an observer that reads this cell again during its callback joins the new
  // list, not the one being walked.
  subs.swap(subscribers_);
  compacted_size_ = 0;
  for (const Subscriber& s : subs) {
    // Looked up at each step, since an earlier callback may have destroyed this observer or
    // started a new run of it.
    Observer* o = find_observer(s.observer);
    if (o && o->run() == s.run) o->on_dependency_changed();
  }
}

SlotRef insert_cell(std::unique_ptr<CellBase> cell) {
  assert_main_thread("signal creation");
  return cells().insert(std::move(cell));
}

CellBase* find_cell(SlotRef ref) {
  std::unique_ptr<CellBase>* c = cells().find(ref);
  return c ? c->get() : nullptr;
}

void drop_cell(SlotRef ref) { cells().erase(ref); }

DeferWrites::DeferWrites() { ++g_defer_depth; }

DeferWrites::~DeferWrites() {
  // With nested guards only the last to go passes this point, so an inner body's writes wait for
  // the outer body too.
  if (--g_defer_depth > 0) return;
  // Applying a write may queue nothing new (we are no longer deferring), but
  // take the list first so that a write's notification can't disturb it.
  std::vector<std::function<void()>> writes;
  writes.swap(g_deferred);
  for (auto& w : writes) w();
}

bool writes_deferred() { return g_defer_depth > 0; }
void defer_write(std::function<void()> write) { g_deferred.push_back(std::move(write)); }

void dead_signal_read() { fatal("a signal was read after the component that owned it was dropped"); }

}  // namespace veltra::detail
