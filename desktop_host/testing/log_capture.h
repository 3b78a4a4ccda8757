/*
 * Adds its own sink to the shared host logger for the object's lifetime, so a test can search the
 * lines logged in between.
 */
#pragma once
// Collects what the host logs while it is alive (tests only).

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "desktop_host/host_log.h"

namespace tavik::desktop_host::testing {

class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
    // Level and message only, with no time, so a test can look for fixed text.
    sink_->set_pattern("%l %v");
    host_log()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = host_log()->sinks();
    // Compares by pointer, so other sinks stay. Left in place, the sink would write to a destroyed
    // out_.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return out_.str(); }
  bool contains(const std::string& piece) const { return text().find(piece) != std::string::npos; }

 private:
  // Declared before sink_, which keeps a reference to it and so must be made later.
  std::ostringstream out_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace tavik::desktop_host::testing
