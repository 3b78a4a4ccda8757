#pragma once
// The newest "found ... by ..." audit line of a direct chat's cached list,
// which tells how the chat's peer was found. The chat list asks for it on
// every render of every direct chat, while messages keep arriving: what a
// look through a chat's list found is kept, and a list that has only grown
// at its newest end since is looked through in its new messages alone. A
// message taken out or put in, the kept line or the newest message changed,
// or another list, and the whole list is looked through again; an older
// message edited in place into an audit line is not looked for. Main thread
// only.

#include <optional>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::api {

// The text of the newest audit line of `messages`, the chat's cached list
// (a view into it); none without one.
std::optional<std::string_view> newest_audit_line(std::string_view chat_id,
                                                  const std::vector<wire::ChatMessage>& messages);

// What an audit line says after its first " by ": how the peer was found.
std::string_view audit_line_method(std::string_view line);

}  // namespace tavik::api
