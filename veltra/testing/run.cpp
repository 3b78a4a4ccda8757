#include "veltra/testing/run.h"

#include <glib.h>

#include "veltra/blocking.h"
#include "veltra/executor.h"
#include "veltra/main_thread.h"

namespace veltra::testing {

void run_until_idle() {
  assert_main_thread("run_until_idle");
  GMainContext* ctx = g_main_context_default();
  for (;;) {
    while (g_main_context_pending(ctx)) g_main_context_iteration(ctx, FALSE);
    if (detail::has_queued_work()) {
      // Held work runs when its hold ends; the dispatch source wakes the loop then.
      if (detail::queued_work_held()) g_main_context_iteration(ctx, TRUE);
      continue;
    }
    if (blocking_jobs_in_flight() == 0) return;
    g_main_context_iteration(ctx, TRUE);  // a pool completion will wake us
  }
}

bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  assert_main_thread("run_until");
  GMainContext* ctx = g_main_context_default();
  const gint64 deadline = g_get_monotonic_time() + timeout.count() * 1000;
  // A wake-up timer keeps the blocking iteration from outliving the deadline.
  guint tick = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool ok = done();
  while (!ok && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(ctx, TRUE);
    ok = done();
  }
  g_source_remove(tick);
  return ok;
}

}  // namespace veltra::testing
