#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "client_store/deferred_writes.h"
#include "client_store/durable_state.h"
#include "client_store/flush_hook.h"
#include "client_store/flush_request.h"
#include "client_store/pending_writes.h"
#include "client_store/state_reset.h"
#include "client_store/store_log.h"
#include "client_store/store_map.h"
#include "client_store/store_ready.h"
#include "client_store/store_tasks.h"
#include "veltra/blocking.h"
#include "veltra/main_thread.h"
#include "veltra/time.h"

namespace app_client_store {

namespace {

// From the first request to its round: writes that follow soon join it.
constexpr std::int64_t kFlushDelayMs = 500;

// One round's batch on its way to the database.
struct FlushJob {
  PendingBatch batch;  // the ops as taken, restored when the write fails
  std::vector<BatchChange> changes;
  std::uint64_t generation = 0;
  // Guarded by the medium's mutex:
  bool started = false;    // the pool began writing
  bool cancelled = false;  // flush_now took the batch over before that
  std::optional<MediumError> error;
  // Main thread:
  bool settled = false;
};

std::shared_ptr<FlushJob> g_in_flight;  // main thread
bool g_failing = false;                 // a failure streak has been reported
std::uint64_t g_generation = 0;         // raised by a test reset

std::vector<BatchChange> changes_for(const PendingBatch& batch) {
  std::vector<BatchChange> changes;
  changes.reserve(batch.size());
  for (const auto& [key, op] : batch) {
    const std::string* bytes = op == PendingOp::Put ? detail::find_bytes(key) : nullptr;
    changes.push_back(BatchChange{key, bytes ? std::optional<std::string>(*bytes) : std::nullopt});
  }
  return changes;
}

void report_outcome(const std::optional<MediumError>& error, std::size_t changes) {
  if (error) {
    if (!g_failing) {
      detail::store_log()->error("client store flush failed ({}); its {} changes wait for the next round",
                                 error->message, changes);
    }
    g_failing = true;
  } else if (g_failing) {
    detail::store_log()->info("client store flush works again");
    g_failing = false;
  }
}

// Main thread, once the pool finished the job (or flush_now took it over).
void settle(FlushJob& job) {
  if (job.settled || job.generation != g_generation) return;
  job.settled = true;
  if (job.error) restore_pending_writes(job.batch);
  report_outcome(job.error, job.batch.size());
}

void write_on_pool(const std::shared_ptr<FlushJob>& job) {
  {
    auto& state = detail::durable_state();
    std::lock_guard lock(state.mutex);
    if (!job->cancelled) {
      job->started = true;
      if (!state.medium) {
        job->error = MediumError{"the database is closed"};
      } else if (auto written = state.medium->write_batch(job->changes); !written) {
        job->error = written.error();
      }
    }
  }
  job->changes.clear();
  veltra::post_to_main([job] {
    if (g_in_flight == job) g_in_flight.reset();
    settle(*job);
  });
}

veltra::Task<void> flush_round() {
  if (!store_ready()) co_return;
  if (g_in_flight) {  // one round at a time; this one comes back
    request_flush();
    co_return;
  }
  // What is kept in front of the store joins this round. Only after
  // hydration, so nothing built on a store still empty overwrites its rows.
  run_flush_hook();
  run_deferred_writes();
  // This round serves every request so far, the hook's and the deferred
  // writes included.
  detail::flush_requests().forget_kept();
  if (detail::durable_state().durability.load() != detail::Durability::durable) {
    take_pending_writes();  // nothing durable to write to: the batch is dropped
    co_return;
  }
  if (pending_writes().empty()) co_return;
  auto job = std::make_shared<FlushJob>();
  job->batch = take_pending_writes();
  job->changes = changes_for(job->batch);
  job->generation = g_generation;
  g_in_flight = job;
  // The outcome is settled by write_on_pool's own post, even if this task is
  // gone. The job is a named local: g++ 12 destroys a capturing temporary in
  // a co_await expression twice.
  auto write = [job] { write_on_pool(job); };
  co_await veltra::blocking(std::move(write));
}

}  // namespace

veltra::Task<void> store_flush_task() {
  veltra::assert_main_thread("app_client_store::store_flush_task");
  // Requests made before hydration are kept: the first round follows it.
  co_await wait_store_ready();
  for (;;) {
    // No timer while nothing is pending: an idle program is not woken.
    co_await detail::flush_requests().wait();
    co_await veltra::sleep(kFlushDelayMs);
    co_await flush_round();
  }
}

std::expected<void, MediumError> flush_now() {
  veltra::assert_main_thread("app_client_store::flush_now");
  run_flush_hook();
  run_deferred_writes();
  auto& state = detail::durable_state();
  std::lock_guard lock(state.mutex);  // waits for a round the pool is writing
  if (auto job = std::exchange(g_in_flight, nullptr)) {
    if (!job->started) {
      // Not begun: its bytes may be older than what is in the map now, so
      // this flush writes its keys instead.
      job->cancelled = true;
      job->settled = true;
      restore_pending_writes(job->batch);
    } else {
      settle(*job);
    }
  }
  detail::open_medium_locked(state);
  if (!state.medium) {
    take_pending_writes();
    return std::unexpected(MediumError{"the store has no database; nothing was written"});
  }
  PendingBatch batch = take_pending_writes();
  detail::flush_requests().forget_kept();
  if (batch.empty()) return {};
  auto written = state.medium->write_batch(changes_for(batch));
  if (!written) restore_pending_writes(batch);
  report_outcome(written ? std::nullopt : std::optional<MediumError>(written.error()), batch.size());
  return written;
}

void detail::reset_flush_rounds() {
  g_in_flight.reset();
  flush_requests().forget_kept();
  g_failing = false;
  ++g_generation;
}

}  // namespace app_client_store
