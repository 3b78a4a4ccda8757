/*
 * Attaches an extra ring-buffer sink to a logger for the lifetime of one object, so a test can
 * read back or count what was logged. The logger's other sinks keep receiving the same lines.
 */
#pragma once
// Test support: collects what one log target writes while the capture lives.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app_client_store::testing {

class LogCapture {
 public:
  explicit LogCapture(std::shared_ptr<spdlog::logger> logger)
      : logger_(std::move(logger)), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    // The pattern is set on this sink alone, which leaves the format of the other sinks as it was.
    sink_->set_pattern("%l: %v");
    logger_->sinks().push_back(sink_);
  }
  ~LogCapture() { std::erase(logger_->sinks(), sink_); }
  // A copy would share the sink, and its destructor would detach it while the first capture is
  // still in use.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines as "level: message".
  std::vector<std::string> lines() const { return sink_->last_formatted(); }

  // Counts lines, not occurrences: a line that holds the text twice counts once. Only the newest
  // 256 lines are kept.
  std::size_t count_containing(std::string_view text) const {
    const auto all = lines();
    return static_cast<std::size_t>(
        std::ranges::count_if(all, [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

 private:
  std::shared_ptr<spdlog::logger> logger_;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace app_client_store::testing
