#pragma once
// Group calls that fetched history shows as still open, per channel, so the
// chat view can offer to join them. In memory only. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::calls {

namespace detail {
inline std::map<std::string, std::string> no_open_group_calls() { return {}; }
}  // namespace detail

// Channel chat id -> call id of its newest open group call.
inline veltra::GlobalSignal<std::map<std::string, std::string>> OPEN_GROUP_CALLS{detail::no_open_group_calls};

// Announces the channel's newest open group call.
void note_open_group_call(std::string_view chat_id, std::string_view call_id);

// Drops every channel entry whose call is among the finished ones.
void forget_finished_calls(const std::vector<std::string>& call_ids);

}  // namespace tavik::calls
