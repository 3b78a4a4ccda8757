#pragma once
// The shell's navigation and action handlers. Screens never navigate by
// themselves: the shell builds one ShellHandlers from its screen signal and
// hands each screen the handlers it needs; each handler writes the next
// AppScreen, sometimes after a check or a side effect.
//
// A handler that needs the screen's own values (a chat's return tab, a
// group's ids, an archive's source) takes them as arguments, copied when the
// screen rendered. Tasks a handler starts are detached: they outlive the
// screen that started them and read the screen again when they finish.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::app {

// What the handlers ask of parts that are not built yet. Process-wide (the
// sign-out reset does not clear them); an empty member is skipped.
struct ShellHandlerHooks {
  // After sign-in and onboarding: the card inventory, the wallet and the
  // lootbox balance. Empty: nothing is refreshed.
  std::function<veltra::Task<void>()> refresh_collectibles;
  // Starts the session bootstrap (the background host owns it).
  std::function<void()> spawn_session_bootstrap;
  // The chat list's entry of a chat when it may be reopened on back: its id
  // and title. Empty: no chat is reopened from the list.
  std::function<std::optional<std::pair<std::string, std::string>>(const std::string& chat_id)>
      reopenable_chat_list_entry;
};

// Replaces the hooks.
void install_shell_handler_hooks(ShellHandlerHooks hooks);
// The installed hooks.
const ShellHandlerHooks& shell_handler_hooks();

// The person a screen names when it opens a contact card.
struct ContactTarget {
  std::string account_id;
  std::string display_name;
  std::optional<std::string> text_a;
  std::optional<std::string> text_b;
  std::optional<std::string> text_c;
  std::uint64_t number = 300;
  std::uint8_t byte = 0;
  std::string group_id;  // the group the screen shows, if any
};

// The page script that takes the focus off the sign-in field.
inline constexpr std::string_view kBlurActiveElementScript =
    "if (document.activeElement && typeof document.activeElement.blur === 'function') { "
    "document.activeElement.blur(); }";

class ShellHandlers {
 public:
  explicit ShellHandlers(veltra::Signal<AppScreen> screen) : screen_(screen) {}

  // Tab bars. Settings first forgets the open chat.
  void select_home_tab(HomeTab tab) const;

  // The channel list.
  void channel_select_back(std::uint8_t return_tab) const;
  void open_group_channel(std::string group_id, std::string channel_id, bool flag) const;
  // `focus_message_id`: the message the chat opens scrolled to.
  void open_channel_chat(std::string chat_id, std::string title,
                         std::optional<std::pair<std::string, std::string>> group,
                         std::optional<std::uint64_t> focus_message_id = std::nullopt) const;
  void open_listed_chat_by_id(std::string chat_id, bool flag) const;

  // Chat views.
  void group_chat_back(const screens::GroupChat& chat) const;
  void chat_back(const screens::Chat& chat) const;
  void open_profile_from_chat(const ContactTarget& target) const;
  void navigate_with_screen_copy_handler(const ContactTarget& target) const;
  void open_chat_from_view(std::string chat_id, std::string title = {}) const;
  // A group channel's title: the group's info screen over that channel. Its
  // back returns to the channel, or to the chat list once the group is gone.
  void open_group_info(const screens::Chat& channel) const;
  void group_info_back(const screens::GroupInfo& info) const;

  // Contact cards.
  void open_contact_from_card(const ContactTarget& target) const;
  void open_chat_from_shell_action(std::string account) const;
  void refresh_current_screen() const;
  void refresh_to(const AppScreen& return_screen) const;  // "Contact unavailable" back

  // Lists of contacts and chats.
  void open_contact_from_contacts(const ContactTarget& target) const;
  void open_contact_from_chats(const ContactTarget& target) const;
  void open_archives(ArchiveSourceByte source) const;
  void import_archive(ArchiveSourceByte source) const;
  void open_account() const;
  void sign_out_to_login() const;
  void open_le_search() const;
  void account_back() const;
  // `focus_message_id`: the message the chat opens scrolled to.
  void open_chat_from_chats(std::string chat_id, std::string title,
                            std::optional<std::uint64_t> focus_message_id = std::nullopt) const;
  void open_group_from_chats(std::string group_id, std::string title) const;

  // Sign-in and onboarding.
  void signed_in() const;
  void resume_signed_in() const;
  void switch_to_le_sign_in() const;
  void le_sign_in_back() const;
  void le_signed_in() const;
  void onboarding_done() const;

  // Law Enforcement.
  void inspect_account(std::string account_id, std::string username, std::string case_ref) const;
  void open_le_channel_select(std::string a, std::string b, std::string c) const;
  void le_channel_select_back() const;

  // Archives.
  void archive_import_done(ArchiveSourceByte source) const;
  void archive_import_to_list(ArchiveSourceByte source) const;
  void archive_list_back() const;
  void archive_list_import(ArchiveSourceByte source) const;
  void open_archive_chat(std::string archive_id, ArchiveSourceByte source) const;
  void archive_chat_back(ArchiveSourceByte source) const;
  void le_archive_list_back() const;
  void open_le_archive_chat(std::string archive_id, ArchiveSourceByte source) const;
  void le_archive_chat_back(ArchiveSourceByte source) const;

  // Home.
  void go_home() const;
  void go_chats() const;
  void open_home_settings() const;
  // `focus_message_id`: the message the chat opens scrolled to.
  void open_chat_by_id_from_home(std::string chat_id, std::string title,
                                 std::optional<std::uint64_t> focus_message_id = std::nullopt) const;
  // A reply asked for on a Home line: the line's chat opens from Home at
  // `message_id` with the reply bar on it (without an id, only the chat). A
  // group's line opens the channel that holds the message; when no cached
  // channel does, the group opens as the chat list opens it.
  void reply_from_home(std::string chat_id, std::string title, std::optional<std::uint64_t> message_id) const;

 private:
  void show(AppScreen next) const;
  AppScreen current() const;
  AppScreen contact_screen(const ContactTarget& target, AppScreen return_screen) const;

  veltra::Signal<AppScreen> screen_;
};

}  // namespace tavik::app
