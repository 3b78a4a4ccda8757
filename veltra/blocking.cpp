#include "veltra/blocking.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace veltra {

namespace {

std::atomic<std::size_t> g_in_flight{0};

// Workers start as jobs need them, up to the limit: a thread's start costs
// its stack's first pages, and the program's start needs only one.
class Pool {
 public:
  Pool() : limit_(std::clamp(std::thread::hardware_concurrency(), 2u, 8u)) {}

  void submit(std::function<void()> job) {
    bool start_worker = false;
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      // Each idle worker takes one queued job; more jobs than that need a new worker.
      start_worker = jobs_.size() > idle_ && workers_.size() < limit_;
      if (start_worker) workers_.emplace_back([this] { run(); });
    }
    if (!start_worker) cv_.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        cv_.wait(lock, [this] { return !jobs_.empty(); });
        --idle_;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;  // guarded by mutex_
  std::size_t idle_ = 0;                    // workers waiting for a job; guarded by mutex_
  std::vector<std::thread> workers_;        // guarded by mutex_
};

Pool& pool() {
  // Never destroyed: workers live as long as the process.
  static auto* p = new Pool;
  return *p;
}

}  // namespace

void detail::submit_to_pool(std::function<void()> job) {
  g_in_flight.fetch_add(1);
  pool().submit([job = std::move(job)] {
    job();
    // The job's own completion post is queued; count it done once it runs there.
    post_to_main([] { g_in_flight.fetch_sub(1); });
  });
}

std::size_t testing::blocking_jobs_in_flight() { return g_in_flight.load(); }

}  // namespace veltra
