#pragma once
// The pinned and archived flags of every chat as the chat API keeps them,
// keyed by chat id: the user's own (GET /v1/me/chat-view) and an inspected
// account's (GET /v1/le/inspect/chat-view) are the same record. An absent
// flag stays none.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tavik::models {

// The flags one chat carries; `spammed` is not read.
struct ChatViewState {
  std::optional<bool> pinned;
  std::optional<bool> archived;
  bool operator==(const ChatViewState&) const = default;
};

using ChatViewStates = std::map<std::string, ChatViewState, std::less<>>;

}  // namespace tavik::models
