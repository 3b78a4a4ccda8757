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

class Pool {
 public:
  Pool() {
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { run(); });
  }

  void submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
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
