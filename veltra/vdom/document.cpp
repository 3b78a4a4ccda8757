/*
 * Carries a script's result and sent values from the page side to awaiting tasks. The page side
 * changes the channel's state and then wakes every waiter; a waiter checks the state in a loop and
 * suspends again if there is nothing for it.
 */
#include "veltra/vdom/document.h"

#include <utility>

#include "veltra/fatal.h"
#include "veltra/main_thread.h"

namespace veltra {

namespace {

constexpr std::string_view kReceiveFailed = "Error receiving query result: ";

EvalError receive_failed(std::string_view detail) {
  return EvalError{std::string(kReceiveFailed) + std::string(detail)};
}

}  // namespace

// Suspends until the channel changes; the caller looks again afterwards.
class ScriptChannel::Change {
 public:
  explicit Change(ScriptChannel& channel) : channel_(channel) {}
  bool await_ready() const noexcept { return false; }
  // The suspension is a member of the awaiter, so it lasts as long as the coroutine is suspended
  // on it.
  void await_suspend(std::coroutine_handle<> h) { channel_.waiting_.push_back(suspension_.arm(h)); }
  void await_resume() const noexcept {}

 private:
  ScriptChannel& channel_;
  Suspension suspension_;
};

// The static coroutine holds a shared_ptr in its frame, which keeps the channel alive while the
// task waits.
Task<EvalResult<nlohmann::json>> ScriptChannel::result() { return await_result(shared_from_this()); }

Task<EvalResult<nlohmann::json>> ScriptChannel::recv() { return await_value(shared_from_this()); }

Task<EvalResult<nlohmann::json>> ScriptChannel::await_result(std::shared_ptr<ScriptChannel> self) {
  if (self->result_taken_) co_return std::unexpected(EvalError{"Query has already been resolved"});
  // Set before the wait, so a second call fails even while the first is still pending.
  self->result_taken_ = true;
  while (!self->outcome_) {
    // Checked only without an outcome, so a result given before close() is still delivered.
    if (self->closed_) co_return std::unexpected(receive_failed("oneshot canceled"));
    co_await Change(*self);
  }
  // The optional stays engaged after the move, so resolved() remains true and a late complete() is
  // still refused.
  co_return std::move(*self->outcome_);
}

Task<EvalResult<nlohmann::json>> ScriptChannel::await_value(std::shared_ptr<ScriptChannel> self) {
  // Queued values come before the closed check, so they can be read after close().
  while (self->values_.empty()) {
    if (self->closed_) co_return std::unexpected(receive_failed("Receive channel closed"));
    co_await Change(*self);
  }
  nlohmann::json value = std::move(self->values_.front());
  self->values_.pop_front();
  co_return value;
}

bool ScriptChannel::complete(nlohmann::json value) {
  if (closed_ || outcome_) return false;
  outcome_.emplace(std::move(value));
  wake_all();
  return true;
}

bool ScriptChannel::fail(std::string detail) {
  if (closed_ || outcome_) return false;
  outcome_.emplace(std::unexpected(receive_failed(detail)));
  wake_all();
  return true;
}

bool ScriptChannel::push(nlohmann::json value) {
  if (closed_) return false;
  values_.push_back(std::move(value));
  wake_all();
  return true;
}

void ScriptChannel::close() {
  if (closed_) return;
  closed_ = true;
  wake_all();
}

void ScriptChannel::wake_all() {
  // Every waiter looks again; one that finds nothing for it waits anew.
  std::vector<Waker> waiting = std::exchange(waiting_, {});
  for (const Waker& w : waiting) w.wake();
}

Document& document() {
  Document* installed = DocumentInstallation::current();
  if (installed == nullptr) fatal("no document is installed: scripts need the host's window (or TestDom)");
  return *installed;
}

}  // namespace veltra
