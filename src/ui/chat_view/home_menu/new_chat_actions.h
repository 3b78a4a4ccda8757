#pragma once
// The actions that end the dialogs of the Home chat's new-chat menu: open
// the chat of a found account, create a group, join one by link or code;
// and the handlers of the New Group and Join Group fields. Tasks
// that a handler starts outlive the view and report to the user
// themselves. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_view/home_menu/home_menu_state.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::home_menu {

inline constexpr std::size_t kNewGroupNameMax = 40;
inline constexpr std::size_t kNewGroupBioMax = 200;
inline constexpr std::string_view kJoinInvalidText = "Enter a valid group link or 10-character code.";
inline constexpr std::string_view kFoundChatMissingText =
    "Can't open this chat \u2014 the result is missing its account id. Please search again.";

// The fields: the name and the bio are cut to 40 and 200 characters; typing
// a link or code clears the join error.
void on_new_group_name_input(const HomeMenuState& s, std::string_view text);
void on_new_group_bio_input(const HomeMenuState& s, std::string_view text);
void on_join_input(const HomeMenuState& s, std::string_view text);
// The photo input changed: stages the chosen image (the preview and the
// staged item land in the state).
void on_new_group_photo_input(const HomeMenuState& s);

// "Create Group". `name_empty_at_render`: the trimmed name was empty when
// the dialog rendered; then nothing happens at all. Otherwise the group is
// made here and created on the service in the background (nothing in Law
// Enforcement mode or for a blank name, when a staged photo is discarded);
// the dialog closes and forgets its fields in every case. Returns the new
// group's id when one was made.
std::optional<std::string> on_create_group_submit(const HomeMenuState& s, bool name_empty_at_render);
// "Cancel": closes, clears the fields and discards a staged photo.
void on_new_group_close(const HomeMenuState& s);

// "Join": a valid link or code starts the join (busy until it ends); any
// other text sets the error and sends nothing. Nothing while busy.
void on_join_submit(const HomeMenuState& s);
// "Cancel" and the backdrop: ignored while a join ran at the last render
// (`busy_at_render`); else closes and clears the input and the error.
void on_join_close(const HomeMenuState& s, bool busy_at_render);

// What a found account's row carries: the direct-message chat id and the
// chat's title.
struct FoundChat {
  std::string chat_id;
  std::string title;
  bool operator==(const FoundChat&) const = default;
};
// Opens the found account's chat: without a chat the error says the result
// is missing its account id; else the query and the error clear, the Add
// Friend dialog closes and `open_chat` gets (chat id, title).
void on_search_result_open(const std::optional<FoundChat>& found, veltra::Signal<std::string> query,
                           veltra::Signal<std::string> error,
                           const veltra::Callback<std::string, std::string>& open_chat);

}  // namespace tavik::chat_view::home_menu
