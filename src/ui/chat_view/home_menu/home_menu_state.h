#pragma once
// The Home menu's state: the New Group, Join Group and Add Friend dialogs'
// fields and the people search's latest answer, as one copyable bundle of
// signal handles. The chat view creates it once with its own state, so what
// a dialog holds survives closing it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/home_menu/user_search_hits.h"
#include "src/ui/media_upload/staged_attachments.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::home_menu {

// The dial-code row the user picked in Add Friend, kept for the account
// while Home comes and goes (the dialog's state lives in the Home view).
inline veltra::GlobalSignal<std::optional<std::uint32_t>> ADD_FRIEND_DIAL_PICK{
    []() -> std::optional<std::uint32_t> { return std::nullopt; }};

struct HomeMenuState {
  // The Add Friend dialog's dial-code row, and whether the user picked it
  // (both from ADD_FRIEND_DIAL_PICK when the view is made).
  veltra::Signal<std::uint32_t> dial_index;
  veltra::Signal<bool> dial_picked;
  // The New Group dialog: its two fields, the picked photo's preview and the
  // staged photo item waiting in the outbox under "new-group-form".
  veltra::Signal<std::string> new_group_name;
  veltra::Signal<std::string> new_group_bio;
  veltra::Signal<std::optional<std::string>> new_group_photo;
  veltra::Signal<std::optional<media_upload::PendingAttachment>> new_group_staged;
  // The Join Group dialog: the typed link or code, the error line and the
  // busy flag of a running join.
  veltra::Signal<std::string> join_code_input;
  veltra::Signal<std::string> join_error;
  veltra::Signal<bool> join_in_flight;
  // The Add Friend dialog: the query and its error line, the dial-code list
  // (open, and its own search text), and the people search: its generation
  // (raised by every change of the query) and the latest answer.
  veltra::Signal<std::string> add_friend_query;
  veltra::Signal<std::string> add_friend_error;
  veltra::Signal<bool> dial_picker_open;
  veltra::Signal<std::string> dial_picker_query;
  veltra::Signal<std::uint64_t> user_search_generation;
  veltra::Signal<UserSearchHits> user_search_results;

  bool operator==(const HomeMenuState&) const = default;
};

// Creates the state in its fixed order (call at the top of a body).
HomeMenuState use_home_menu_state();

// The menu's effects: the Add Friend dialog starts on the user's country
// until one is picked, and its search follows the query. `trace`, when
// given, is called with each effect's name as it runs.
void use_home_menu_effects(const HomeMenuState& s, void (*trace)(std::string_view) = nullptr);

}  // namespace tavik::chat_view::home_menu
