#pragma once
// What several of the shell's screen files share: the home screen of a tab
// as a value, a contact card's target and the own-notes forward. Main thread
// only.

#include <string>

#include "src/ui/app/shell_handlers.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/state/app_screen/app_screen.h"

namespace tavik::app {

AppScreen home(HomeTab tab);

// An account a chat view names, with its name where the view knows one, as
// a contact card's target; `group_id` is the group of a group chat's view.
ContactTarget contact_of(std::string account, std::string name = {}, std::string group_id = {});

// A chat view's note for the own notes (written there or in Home, or a
// forwarded copy): kept as a self-note under its nonce and sent.
void send_self_note(chat_view::SelfNote note);

}  // namespace tavik::app
