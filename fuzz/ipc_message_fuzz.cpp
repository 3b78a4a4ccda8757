// Arbitrary text posted by the page as an IPC message. Besides not crashing:
// a message that reads is an object's "method" and "params", writes back to a
// text that reads as the same message, and its params may be read as a query
// result.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop_host/ipc_message.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto message = tavik::desktop_host::parse_ipc_message(text);
  if (!message) return 0;
  const nlohmann::json envelope = {{"method", message->method}, {"params", message->params}};
  auto again = tavik::desktop_host::parse_ipc_message(envelope.dump());
  check(again == message);
  if (auto result = tavik::desktop_host::parse_query_result(message->params)) {
    check(again == message);  // reading the params changed nothing
  }
  return 0;
}
