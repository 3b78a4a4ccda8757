#include "veltra/executor.h"

#include <glib.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "veltra/fatal.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/task.h"

namespace veltra {

namespace detail {

struct RootTask {
  std::coroutine_handle<> frame;
  TaskScope* scope = nullptr;
  TaskId id = 0;
  bool running = false;
  bool finished = false;
  bool cancel_requested = false;
  std::shared_ptr<Resumption> start;
};

struct ScopeAccess {
  static void adopt(TaskScope& s, RootTask* root) { s.tasks_[root->id] = root; }
  static void forget(TaskScope& s, TaskId id) { s.tasks_.erase(id); }
};

}  // namespace detail

namespace {

std::atomic<std::thread::id> g_main_thread_id{};
std::atomic<bool> g_posted{false};

// Work posted from any thread. Never destroyed: the HTTP client's and the
// pool's threads may still post while the process ends.
struct Posts {
  std::mutex mutex;
  std::vector<std::function<void()>> queue;  // guarded by mutex
};
Posts& posts() {
  static auto* p = new Posts;
  return *p;
}
std::deque<std::weak_ptr<detail::Resumption>> g_ready;
thread_local detail::RootTask* t_current_root = nullptr;
TaskScope* g_current_scope = nullptr;
// Entered lazily: where current() makes the scope when g_current_scope is
// still empty.
std::shared_ptr<TaskScope>* g_current_slot = nullptr;
TaskId g_next_task_id = 1;
std::size_t g_live_tasks = 0;
// Every task started and not yet destroyed, scoped or detached.
std::unordered_set<detail::RootTask*> g_roots;

// The holds in effect, each with the monotonic time (us) its cap runs out.
struct Hold {
  std::uint64_t id;
  gint64 deadline;
};
std::vector<Hold> g_holds;
std::uint64_t g_next_hold_id = 1;

// Drops the holds whose cap has run out; returns when the last one ends, or 0
// when none holds.
gint64 held_until(gint64 now) {
  const auto expired = std::erase_if(g_holds, [now](const Hold& h) { return h.deadline <= now; });
  if (expired > 0) spdlog::debug("veltra: queued work let go by a hold's cap");
  gint64 until = 0;
  for (const Hold& h : g_holds) until = std::max(until, h.deadline);
  return until;
}

bool runnable_work(gint* timeout) {
  if (!detail::has_queued_work()) return false;
  if (g_holds.empty()) return true;
  const gint64 now = g_get_monotonic_time();
  const gint64 until = held_until(now);
  if (until == 0) return true;
  // Wake in time to run the work when the cap runs out.
  if (timeout) *timeout = static_cast<gint>((until - now + 999) / 1000);
  return false;
}

gboolean source_prepare(GSource*, gint* timeout) {
  *timeout = -1;
  return runnable_work(timeout);
}
gboolean source_check(GSource*) { return runnable_work(nullptr); }
gboolean source_dispatch(GSource*, GSourceFunc, gpointer) {
  detail::run_queued_work();
  return G_SOURCE_CONTINUE;
}
GSourceFuncs g_source_funcs = {source_prepare, source_check, source_dispatch, nullptr, nullptr, nullptr};

void destroy_root(detail::RootTask* root) {
  if (root->scope) detail::ScopeAccess::forget(*root->scope, root->id);
  g_roots.erase(root);
  root->frame.destroy();
  delete root;
  --g_live_tasks;
}

void run_resumption(detail::Resumption& r) {
  detail::RootTask* root = r.root;
  std::coroutine_handle<> h = r.handle;
  detail::RootTask* prev = t_current_root;
  t_current_root = root;
  if (root) root->running = true;
  h.resume();  // may destroy `r` (the awaiter that owned it)
  t_current_root = prev;
  if (root) {
    root->running = false;
    if (root->finished || root->cancel_requested) destroy_root(root);
  }
}

TaskId start_root(Task<void> task, TaskScope* scope) {
  assert_main_thread("spawn");
  auto handle = task.release();
  if (!handle) return 0;
  auto* root = new detail::RootTask;
  root->frame = handle;
  root->scope = scope;
  root->id = g_next_task_id++;
  handle.promise().root = root;
  root->start = std::make_shared<detail::Resumption>(detail::Resumption{handle, root, true});
  ++g_live_tasks;
  g_roots.insert(root);
  if (scope) detail::ScopeAccess::adopt(*scope, root);
  Waker(root->start).wake();
  return root->id;
}

}  // namespace

namespace detail {
constinit thread_local bool t_on_main_thread = false;

void off_main_thread(const char* what) { fatal(std::string(what) + " called off the main thread"); }
}  // namespace detail

void init_main_thread() {
  std::thread::id none{};
  std::thread::id self = std::this_thread::get_id();
  if (!g_main_thread_id.compare_exchange_strong(none, self)) {
    if (none != self) fatal("veltra: init_main_thread called from a second thread");
    return;
  }
  detail::t_on_main_thread = true;
  GSource* source = g_source_new(&g_source_funcs, sizeof(GSource));
  g_source_set_name(source, "veltra-dispatch");
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

void post_to_main(std::function<void()> fn) {
  {
    Posts& p = posts();
    std::lock_guard lock(p.mutex);
    p.queue.push_back(std::move(fn));
  }
  g_posted.store(true, std::memory_order_release);
  g_main_context_wakeup(g_main_context_default());
}

void Waker::wake() const {
  assert_main_thread("Waker::wake");
  auto r = r_.lock();
  if (!r || !r->armed) return;
  r->armed = false;
  detail::enqueue_ready(r);
}

bool Waker::pending() const {
  auto r = r_.lock();
  return r && r->armed;
}

WorkHold::WorkHold(WorkHold&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

WorkHold& WorkHold::operator=(WorkHold&& other) noexcept {
  if (this != &other) {
    release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

WorkHold::~WorkHold() { release(); }

void WorkHold::release() {
  if (id_ == 0) return;
  const std::uint64_t id = std::exchange(id_, 0);
  std::erase_if(g_holds, [id](const Hold& h) { return h.id == id; });
  if (g_holds.empty() && detail::has_queued_work()) g_main_context_wakeup(g_main_context_default());
}

WorkHold hold_queued_work(std::chrono::milliseconds cap) {
  assert_main_thread("hold_queued_work");
  const std::uint64_t id = g_next_hold_id++;
  g_holds.push_back(
      Hold{id, g_get_monotonic_time() + std::chrono::duration_cast<std::chrono::microseconds>(cap).count()});
  return WorkHold(id);
}

namespace detail {

std::shared_ptr<Resumption> suspend_point(std::coroutine_handle<> h) {
  return std::make_shared<Resumption>(Resumption{h, t_current_root, true});
}

void enqueue_ready(const std::shared_ptr<Resumption>& r) {
  g_ready.push_back(r);
  if (g_ready.size() == 1) g_main_context_wakeup(g_main_context_default());
}

bool has_queued_work() { return !g_ready.empty() || g_posted.load(std::memory_order_acquire); }

bool queued_work_held() { return held_until(g_get_monotonic_time()) != 0; }

namespace {
void run_posts() {
  if (!g_posted.exchange(false, std::memory_order_acq_rel)) return;
  std::vector<std::function<void()>> taken;
  {
    Posts& p = posts();
    std::lock_guard lock(p.mutex);
    taken.swap(p.queue);
  }
  for (auto& fn : taken) fn();
}
}  // namespace

void run_queued_work() {
  run_posts();
  // Only what is queued now: work queued by these resumptions waits for the
  // next turn, so window events interleave with long chains of tasks.
  for (std::size_t n = g_ready.size(); n > 0 && !g_ready.empty(); --n) {
    auto r = g_ready.front().lock();
    g_ready.pop_front();
    if (r) run_resumption(*r);
  }
  // What the turn posted (a render its effects asked for, say) runs before
  // the turn ends rather than after another turn of the loop; once, so a
  // post that posts again still waits for the next turn.
  if (g_holds.empty() || !queued_work_held()) run_posts();
}

void root_finished(RootTask* root, std::exception_ptr error) noexcept {
  root->finished = true;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      spdlog::error("task {} ended with an exception: {}", root->id, e.what());
    } catch (...) {
      spdlog::error("task {} ended with an unknown exception", root->id);
    }
  }
}

}  // namespace detail

TaskScope::~TaskScope() { cancel_all(); }

TaskId TaskScope::spawn(Task<void> task) { return start_root(std::move(task), this); }

void TaskScope::cancel(TaskId id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) return;
  detail::RootTask* root = it->second;
  tasks_.erase(it);
  root->scope = nullptr;
  if (root->running) {
    root->cancel_requested = true;
  } else {
    destroy_root(root);
  }
}

void TaskScope::cancel_all() {
  while (!tasks_.empty()) cancel(tasks_.begin()->first);
}

TaskScope* TaskScope::current() {
  if (!g_current_scope && g_current_slot) {
    if (!*g_current_slot) *g_current_slot = std::make_shared<TaskScope>();
    g_current_scope = g_current_slot->get();
  }
  return g_current_scope;
}

TaskScope::Enter::Enter(TaskScope& s) : prev_(g_current_scope), prev_slot_(g_current_slot) {
  g_current_scope = &s;
  g_current_slot = nullptr;
}
TaskScope::Enter::Enter(std::shared_ptr<TaskScope>& slot)
    : prev_(g_current_scope), prev_slot_(g_current_slot) {
  g_current_scope = slot.get();
  g_current_slot = &slot;
}
TaskScope::Enter::~Enter() {
  g_current_scope = prev_;
  g_current_slot = prev_slot_;
}

TaskId spawn(Task<void> task) {
  TaskScope* scope = TaskScope::current();
  if (!scope) fatal("spawn called outside a task scope");
  TaskId id = scope->spawn(std::move(task));
  return id;
}

void spawn_detached(Task<void> task) { start_root(std::move(task), nullptr); }

namespace {

// Ends every task numbered `first` or later, as end_all_tasks describes.
void end_tasks_from(TaskId first) {
  // A frame's destructors may start tasks of their own: those end too.
  for (;;) {
    auto next = std::ranges::find_if(
        g_roots, [first](const detail::RootTask* r) { return !r->running && r->id >= first; });
    if (next == g_roots.end()) break;
    destroy_root(*next);
  }
  // Called from inside a task: that one ends as soon as it suspends.
  for (detail::RootTask* running : g_roots) {
    if (running->id < first) continue;
    if (running->scope) detail::ScopeAccess::forget(*running->scope, running->id);
    running->scope = nullptr;
    running->cancel_requested = true;
  }
}

}  // namespace

void end_all_tasks() {
  assert_main_thread("end_all_tasks");
  end_tasks_from(0);
}

TaskId testing::next_task_id() { return g_next_task_id; }

void testing::end_tasks_since(TaskId first) {
  assert_main_thread("end_tasks_since");
  end_tasks_from(first);
}

std::size_t testing::live_task_count() { return g_live_tasks; }

}  // namespace veltra
