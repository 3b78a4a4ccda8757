#pragma once
// Internal: the reactive graph under signals, memos, effects and component
// renders. Main thread only.
//
// A cell holds a value and remembers who read it. An observer (a render, a
// memo, an effect) runs with itself as the current observer; each read it
// makes subscribes it to the cell, stamped with the observer's run number, so
// the reads of an earlier run fall away without bookkeeping. A changed cell
// tells each subscriber whose stamp is current, once, then forgets them all:
// the observer subscribes again when it runs again.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace veltra::detail {

// A generational handle: a slot index and the slot's generation when the
// handle was made. A handle to a freed slot never finds the slot's next owner.
struct SlotRef {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const SlotRef&) const = default;
};

class Observer {
 public:
  Observer();
  virtual ~Observer();
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  SlotRef ref() const { return ref_; }
  std::uint32_t run() const { return run_; }
  // Something read during the latest run changed.
  virtual void on_dependency_changed() = 0;

 protected:
  // Starts a new run: what earlier runs read no longer notifies this observer.
  void begin_run() { ++run_; }

 private:
  SlotRef ref_;
  std::uint32_t run_ = 0;
};

// The live observer behind `ref`, or nullptr once it is gone.
Observer* find_observer(SlotRef ref);

// Makes `observer` (nullptr: nobody) the one that reads subscribe, for the
// guard's lifetime.
class Tracking {
 public:
  explicit Tracking(Observer* observer);
  ~Tracking();
  Tracking(const Tracking&) = delete;
  Tracking& operator=(const Tracking&) = delete;

 private:
  Observer* previous_;
};
Observer* current_observer();

class CellBase {
 public:
  virtual ~CellBase() = default;
  // Subscribes the current observer, if any.
  void track();
  // Tells the current subscribers that the value changed.
  void notify();
  // How many times notify() ran: a reader that acted on the value can tell
  // whether it changed since without comparing it.
  std::uint64_t changes() const { return changes_; }
  // Brings a derived value up to date before it is read (memos).
  virtual void refresh() {}

 private:
  struct Subscriber {
    SlotRef observer;
    std::uint32_t run;
  };
  void compact();

  std::vector<Subscriber> subscribers_;
  std::size_t compacted_size_ = 0;
  std::uint64_t changes_ = 0;
};

template <typename T>
struct Cell : CellBase {
  template <typename... A>
  explicit Cell(A&&... args) : value(std::forward<A>(args)...) {}
  T value;
};

SlotRef insert_cell(std::unique_ptr<CellBase> cell);
// The live cell behind `ref`, or nullptr once it is dropped.
CellBase* find_cell(SlotRef ref);
void drop_cell(SlotRef ref);

// While a component body runs, writes wait until it returns, so a render
// never sees its own writes half-way and never re-enters itself.
class DeferWrites {
 public:
  DeferWrites();
  ~DeferWrites();  // the outermost guard applies the waiting writes
  DeferWrites(const DeferWrites&) = delete;
  DeferWrites& operator=(const DeferWrites&) = delete;
};
bool writes_deferred();
void defer_write(std::function<void()> write);

[[noreturn]] void dead_signal_read();

}  // namespace veltra::detail
