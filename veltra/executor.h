#pragma once
// The main thread's ready queue: the resumption of spawned tasks, posted
// functions, and holding them back for a moment.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "veltra/waker.h"

namespace veltra {

// A hold on the main loop's queued work. While one is in effect the loop runs
// no task resumption, effect or posted function (timers and window events go
// on); what is queued before or during it runs, in its order, once every hold
// has been released or has outlived its cap. The host takes one while the web
// engine reads an answer the page waits for synchronously, so that the work
// the request set off runs after the page has its answer. Main thread only.
class WorkHold {
 public:
  WorkHold() = default;  // holds nothing
  WorkHold(WorkHold&& other) noexcept;
  WorkHold& operator=(WorkHold&& other) noexcept;
  WorkHold(const WorkHold&) = delete;
  WorkHold& operator=(const WorkHold&) = delete;
  ~WorkHold();

  // Lets the work go (as far as this hold goes); later calls do nothing.
  void release();

 private:
  friend WorkHold hold_queued_work(std::chrono::milliseconds cap);
  explicit WorkHold(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// Holds the queued work until the hold is released, or at most `cap`, so that
// a release that never comes cannot stall the program.
WorkHold hold_queued_work(std::chrono::milliseconds cap);

}  // namespace veltra

namespace veltra::detail {

// Queues a resumption; main thread only.
void enqueue_ready(const std::shared_ptr<Resumption>& r);

// True when posted work or ready resumptions wait to run, held or not.
bool has_queued_work();

// True while a hold keeps the queued work back.
bool queued_work_held();

// Runs what is queued now (posted functions first, then resumptions),
// whether held or not; then what they posted, unless a hold began meanwhile.
void run_queued_work();

}  // namespace veltra::detail
