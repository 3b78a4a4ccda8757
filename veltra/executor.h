#pragma once
// Internal: the main thread's ready queue and the resumption of spawned tasks.

#include <cstddef>
#include <memory>

#include "veltra/waker.h"

namespace veltra::detail {

// Queues a resumption; main thread only.
void enqueue_ready(const std::shared_ptr<Resumption>& r);

// True when posted work or ready resumptions wait to run.
bool has_queued_work();

// Runs what is queued now (posted functions first, then resumptions).
void run_queued_work();

}  // namespace veltra::detail
