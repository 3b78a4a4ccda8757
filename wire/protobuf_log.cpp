/*
 * Sends protobuf's log lines to the "protobuf" logger and keeps the last UTF-8 complaint of the
 * serializer until the writer takes it.
 */
#include "wire/protobuf_log.h"

#include <google/protobuf/stubs/logging.h>

#include <mutex>
#include <utility>

#include "veltra/logging.h"

namespace tavik::wire {

namespace {

// One per thread, so that a writer cannot pick up a complaint caused on another thread.
thread_local std::optional<std::string> t_utf8_complaint;

void forward(google::protobuf::LogLevel, const char* file, int line, const std::string& message) {
  if (message.find("invalid UTF-8 data when serializing") != std::string::npos) {
    // Drops the trailing spaces.
    t_utf8_complaint = message.substr(0, message.find_last_not_of(' ') + 1);
  }
  veltra::log::logger("protobuf")->debug("{}:{}: {}", file, line, message);
}

}  // namespace

void route_protobuf_logs() {
  static std::once_flag once;
  std::call_once(once, [] { google::protobuf::SetLogHandler(&forward); });
}

std::optional<std::string> take_utf8_complaint() { return std::exchange(t_utf8_complaint, std::nullopt); }

}  // namespace tavik::wire
