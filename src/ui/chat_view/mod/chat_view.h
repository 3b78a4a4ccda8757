#pragma once
// ChatView: the open conversation (a direct message, the own notes, a group
// channel) and the pseudo chats "home" and "self". While a Law Enforcement
// inspection is active every other chat shows the read-only inspection view
// instead. The view answers the shell only through its callbacks.

#include "src/ui/chat_view/mod/chat_view_props.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// A thin wrapper: it picks the inspection view or the chat body, each a
// component of its own, so a flip of the inspection while the chat is open
// unmounts one and mounts the other rather than changing the body's hooks.
veltra::Element ChatView(const ChatViewProps& props);

}  // namespace tavik::chat_view
