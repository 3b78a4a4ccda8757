#pragma once
// Tests only: captures a log target at debug level while it lives.

#include <memory>
#include <string_view>

#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"

namespace tavik::session_tasks::testing {

class DebugLog {
 public:
  explicit DebugLog(std::string_view target)
      : logger_(veltra::log::logger(target)), level_(logger_->level()), capture_(logger_) {
    logger_->set_level(spdlog::level::debug);
  }
  ~DebugLog() { logger_->set_level(level_); }
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  const veltra::testing::LogCapture& capture() const { return capture_; }

 private:
  std::shared_ptr<spdlog::logger> logger_;
  spdlog::level::level_enum level_;
  veltra::testing::LogCapture capture_;
};

}  // namespace tavik::session_tasks::testing
