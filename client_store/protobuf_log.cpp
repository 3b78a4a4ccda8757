/*
 * Sends protobuf's own log messages to a "protobuf" logger at debug level, whatever their original
 * level. A complaint about invalid UTF-8 during serialization is also kept per thread, so the code
 * that serialized can collect it afterwards on the same thread.
 */
#include "client_store/protobuf_log.h"

#include <google/protobuf/stubs/logging.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <string_view>

namespace app_client_store::detail {

namespace {

thread_local std::optional<std::string> t_utf8_complaint;

std::shared_ptr<spdlog::logger> protobuf_logger() {
  static std::mutex mutex;
  // Covers lookup and registration as one step: spdlog throws when a name is registered twice.
  std::lock_guard lock(mutex);
  if (auto logger = spdlog::get("protobuf")) return logger;
  auto logger = spdlog::default_logger()->clone("protobuf");
  spdlog::register_logger(logger);
  return logger;
}

void forward(google::protobuf::LogLevel, const char* file, int line, const std::string& message) {
  if (message.find("invalid UTF-8 data when serializing") != std::string::npos) {
    // Cuts trailing spaces: for "abc  " the last other character is at 2, so 3 characters are
    // kept. A later complaint replaces one not yet taken.
    t_utf8_complaint = message.substr(0, message.find_last_not_of(' ') + 1);
  }
  protobuf_logger()->debug("{}:{}: {}", file, line, message);
}

}  // namespace

void route_protobuf_logs() {
  static std::once_flag once;
  std::call_once(once, [] { google::protobuf::SetLogHandler(&forward); });
}

// The exchange empties the slot, so a complaint is returned once and cannot be blamed on a later
// serialization.
std::optional<std::string> take_utf8_complaint() { return std::exchange(t_utf8_complaint, std::nullopt); }

}  // namespace app_client_store::detail
