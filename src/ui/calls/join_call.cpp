/*
 * Holds the join hook and tells whether a call line still belongs to a running call.
 * spawn_join_call checks only that a hook is there, so a caller asks is_joinable_call separately.
 */
#include "src/ui/calls/join_call.h"

#include <utility>

#include "src/ui/calls/call_registries.h"
#include "veltra/hook_registry.h"

namespace tavik::calls {

namespace {

CallJoinHooks& installed() {
  // Built on first use, so it is ready even for a caller that runs during static initialisation.
  static CallJoinHooks hooks;
  return hooks;
}

}  // namespace

void install_call_join_hooks(CallJoinHooks hooks) { installed() = std::move(hooks); }

VELTRA_REGISTER_HOOKS(CallJoinHooks, &installed(), spawn_join_call);

bool spawn_join_call(std::string_view chat_id, std::string_view call_id, bool video) {
  if (!installed().spawn_join_call) return false;
  installed().spawn_join_call(std::string(chat_id), std::string(call_id), video);
  return true;
}

bool is_joinable_call(std::string_view chat_id, std::string_view call_id) {
  if (call_id.empty()) return false;
  const auto& running = ACTIVE_GROUP_CALLS.read();
  const auto found = running.find(chat_id);
  // The ended set is read only once the chat's entry matches; before that, the caller is
  // subscribed to the running calls alone.
  return found != running.end() && found->second == call_id && !ENDED_CALL_IDS.read().contains(call_id);
}

}  // namespace tavik::calls
