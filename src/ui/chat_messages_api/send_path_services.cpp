#include "src/ui/chat_messages_api/send_path_services.h"

#include <utility>

namespace tavik::api {

namespace {
SendPathServices& slot() {
  static SendPathServices services;
  return services;
}
}  // namespace

void install_send_path_services(SendPathServices services) { slot() = std::move(services); }

const SendPathServices& send_path_services() { return slot(); }

namespace testing {
void reset_send_path_services() { slot() = {}; }
}  // namespace testing

}  // namespace tavik::api
