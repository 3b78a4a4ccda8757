#pragma once
// Scripts in the page. A script runs as the body of an async function whose
// one parameter, `veltra`, is a two-way channel: `veltra.send(value)` pushes
// a JSON value out, `await veltra.recv()` reads what the native side posted,
// and the script's `return` value is its result.
//
//   auto script = veltra::evaluate("const n = await veltra.recv(); veltra.send(n + 1); return n * 2;");
//   script->send(20);
//   auto sent = co_await script->recv();      // 21
//   auto result = co_await script->result();  // 40, or an EvalError
//
// The host serves the document of its window; TestDom installs a fake, so
// screen code never needs the web engine. Main thread only.

#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltra/port.h"
#include "veltra/task.h"
#include "veltra/waker.h"

namespace veltra {

// Why a script's traffic failed: the text shown for it.
struct EvalError {
  std::string message;
  bool operator==(const EvalError&) const = default;
};

template <typename T>
using EvalResult = std::expected<T, EvalError>;

// The native end of one script's channel: the result (taken once) and the
// values the script sent (in order). Whoever talks to the page completes it;
// awaiting tasks are woken when something arrives or the channel closes.
class ScriptChannel : public std::enable_shared_from_this<ScriptChannel> {
 public:
  // The script's final value. A second call fails with "Query has already
  // been resolved"; a channel closed before any result fails with
  // "Error receiving query result: oneshot canceled".
  Task<EvalResult<nlohmann::json>> result();
  // The next value the script sent; once the channel is closed and its
  // values are read: "Error receiving query result: Receive channel closed".
  Task<EvalResult<nlohmann::json>> recv();

  // The page side. The first of complete/fail wins; later ones and anything
  // after close() are ignored (returns false).
  bool complete(nlohmann::json value);
  // `detail` follows "Error receiving query result: " in the failure text.
  bool fail(std::string detail);
  bool push(nlohmann::json value);
  // No more traffic: a result never given is cancelled; values already
  // pushed can still be received.
  void close();

  bool closed() const { return closed_; }
  bool resolved() const { return outcome_.has_value(); }

 private:
  class Change;
  static Task<EvalResult<nlohmann::json>> await_result(std::shared_ptr<ScriptChannel> self);
  static Task<EvalResult<nlohmann::json>> await_value(std::shared_ptr<ScriptChannel> self);
  void wake_all();

  std::optional<EvalResult<nlohmann::json>> outcome_;
  bool result_taken_ = false;
  std::deque<nlohmann::json> values_;
  bool closed_ = false;
  std::vector<Waker> waiting_;
};

// One running script, as its caller holds it.
class ScriptEvaluator {
 public:
  explicit ScriptEvaluator(std::shared_ptr<ScriptChannel> channel) : channel_(std::move(channel)) {}
  virtual ~ScriptEvaluator() = default;
  ScriptEvaluator(const ScriptEvaluator&) = delete;
  ScriptEvaluator& operator=(const ScriptEvaluator&) = delete;

  Task<EvalResult<nlohmann::json>> result() { return channel_->result(); }
  Task<EvalResult<nlohmann::json>> recv() { return channel_->recv(); }
  // Hands `value` to the script's `await veltra.recv()`. A value sent after
  // the script has finished is lost without an error.
  virtual EvalResult<void> send(const nlohmann::json& value) = 0;

  ScriptChannel& channel() { return *channel_; }

 private:
  std::shared_ptr<ScriptChannel> channel_;
};

// Where scripts run.
class Document {
 public:
  virtual ~Document() = default;
  // Starts `script` (UTF-8) in the page at once; never fails here: a script
  // that cannot run fails its result.
  virtual std::shared_ptr<ScriptEvaluator> evaluate(std::string_view script) = 0;
};

// Makes `document` the one scripts go to while this object lives; the
// previous one comes back afterwards.
using DocumentInstallation = PortInstallation<Document>;

// The installed document; stops the program when there is none.
Document& document();

inline std::shared_ptr<ScriptEvaluator> evaluate(std::string_view script) {
  return document().evaluate(script);
}

}  // namespace veltra
