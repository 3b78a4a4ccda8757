#pragma once
// Joining an open group call from its call line. The call runtime fills the
// hook through the wiring root; while it is empty a join is refused (the
// line stays as it is). Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace tavik::calls {

struct CallJoinHooks {
  // Starts the task that joins the chat's group call; returns at once.
  std::function<void(std::string chat_id, std::string call_id, bool video)> spawn_join_call;
};

void install_call_join_hooks(CallJoinHooks hooks);

// Hands the join to the hook; false when none is installed.
bool spawn_join_call(std::string_view chat_id, std::string_view call_id, bool video);

// The call id is the chat's running group call (ACTIVE_GROUP_CALLS) and not
// ended (ENDED_CALL_IDS); subscribes to both.
bool is_joinable_call(std::string_view chat_id, std::string_view call_id);

}  // namespace tavik::calls
