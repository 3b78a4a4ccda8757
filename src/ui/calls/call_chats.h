#pragma once
// Which chat each call belongs to, and which calls have ended, as the
// realtime channel learns them. In memory only; the sign-out reset empties
// both. Main thread only.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_state.h"

namespace tavik::calls {

inline veltra::GlobalState<std::map<std::string, std::string, std::less<>>> CALL_CHATS{
    [] { return std::map<std::string, std::string, std::less<>>(); }};
inline veltra::GlobalState<std::set<std::string, std::less<>>> ENDED_CALLS{
    [] { return std::set<std::string, std::less<>>(); }};

// Records the call's chat unless the call is known already.
void remember_call_chat(std::string_view call_id, std::string_view chat_id);

// Marks each call ended and drops the open group calls among them.
void note_call_ended(const std::vector<std::string>& call_ids);

}  // namespace tavik::calls
