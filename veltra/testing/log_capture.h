/*
 * Adds a sink to an existing logger and keeps the formatted lines in memory until the capture is
 * destroyed. Logging threads append under the sink's mutex, and every query works on a copy taken
 * under the same mutex, so a test may read while other threads log.
 */
#pragma once
// Test support: collects what one logger writes while the capture lives.

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::testing {

class LogCapture {
 public:
  explicit LogCapture(std::shared_ptr<spdlog::logger> logger)
      : logger_(std::move(logger)), sink_(std::make_shared<LineSink>()) {
    sink_->set_pattern("%l %v");
    // The logger's sink list has no lock of its own, so create and destroy the capture while no
    // other thread logs through it.
    logger_->sinks().push_back(sink_);
  }
  ~LogCapture() { std::erase(logger_->sinks(), sink_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines as "level message", oldest first.
  std::vector<std::string> lines() const { return sink_->lines(); }
  // Every line, each ended by a newline.
  std::string text() const {
    std::string out;
    for (const auto& line : lines()) out += line + '\n';
    return out;
  }
  bool contains(std::string_view piece) const { return text().find(piece) != std::string::npos; }
  // Counts lines, not occurrences: a line holding the piece twice counts once.
  std::size_t count_containing(std::string_view piece) const {
    const auto all = lines();
    return static_cast<std::size_t>(
        std::ranges::count_if(all, [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
  }

 private:
  class LineSink : public spdlog::sinks::base_sink<std::mutex> {
   public:
    std::vector<std::string> lines() {
      std::lock_guard lock(mutex_);
      return lines_;
    }

   protected:
    // base_sink already holds mutex_ around this call; locking it again here would deadlock.
    void sink_it_(const spdlog::details::log_msg& msg) override {
      spdlog::memory_buf_t formatted;
      formatter_->format(msg, formatted);
      // The formatter ends each line with a line break, so "info ready\n" is stored as "info
      // ready".
      std::string line(formatted.data(), formatted.size());
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      lines_.push_back(std::move(line));
    }
    void flush_() override {}

   private:
    std::vector<std::string> lines_;
  };

  std::shared_ptr<spdlog::logger> logger_;
  std::shared_ptr<LineSink> sink_;
};

}  // namespace veltra::testing
