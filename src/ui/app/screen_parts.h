#pragma once
// What several of the shell's screen files share: the home screen of a tab
// as a value, the stand-ins and their controls, a contact card's target and
// the own-notes forward. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/app/app_screen/app_screen.h"
#include "src/ui/app/shell_handlers.h"
#include "src/ui/app/stand_in_screens.h"
#include "src/ui/chat_view/mod/chat_view_props.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::app {

AppScreen home(HomeTab tab);

// A stand-in's control for one handler: id "go-" + the handler's name with
// dashes (+ "-" + a suffix where one handler gets several controls).
StandInAction action(std::string_view handler, veltra::Callback<> run, std::string_view suffix = {});

// One control per archive source.
void archive_actions(std::vector<StandInAction>& actions, std::string_view handler,
                     std::function<void(ArchiveSourceByte)> run);

veltra::Element stand_in(std::string screen_id, std::string title, veltra::Callback<> on_back,
                         bool show_back = true, std::string detail = {}, std::string root_class = {},
                         std::vector<StandInAction> actions = {});

// An account a chat view names, with its name where the view knows one, as
// a contact card's target; `group_id` is the group of a group chat's view.
ContactTarget contact_of(std::string account, std::string name = {}, std::string group_id = {});

// A chat view's note for the own notes (written there or in Home, or a
// forwarded copy): kept as a self-note under its nonce and sent.
void send_self_note(chat_view::SelfNote note);

}  // namespace tavik::app
