#include "src/ui/chat_view/mod/chat_view_effects_trace.h"

#include <utility>

namespace tavik::chat_view {

namespace {
// Process-wide and test-only: no per-account state lives here.
std::function<void(std::string_view)>& listener() {
  static std::function<void(std::string_view)> installed;
  return installed;
}
}  // namespace

void detail::trace_effect(std::string_view name) {
  if (listener()) listener()(name);
}

void testing::trace_chat_view_effects(std::function<void(std::string_view)> listener_fn) {
  listener() = std::move(listener_fn);
}

}  // namespace tavik::chat_view
