#include "src/ui/app/shell_handlers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_local/group_channel_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/active_chat/active_chat_reset.h"
#include "src/ui/state/chat_open/chat_open.h"
#include "src/ui/state/chat_open/open_dm_from_chat_id.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/hook_registry.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"

namespace tavik::app {

namespace {

ShellHandlerHooks& installed_hooks() {
  static ShellHandlerHooks hooks;
  return hooks;
}

AppScreen home(HomeTab tab) { return AppScreen{screens::Home{tab}}; }

// 255 (none) and any byte past Settings read as Chats.
HomeTab tab_of(std::uint8_t byte) {
  return byte <= static_cast<std::uint8_t>(HomeTab::Settings) ? static_cast<HomeTab>(byte) : HomeTab::Chats;
}

// Kept on the device or only in the cloud index: either opens the list.
bool has_archives(ArchiveSourceByte source) {
  const auto known = archives::source_from_byte(source);
  return known && archives::has_archives(*known);
}

// Whether a name shown in a chat is the signed-in user: "You", or the own
// user name (with or without "@", any ASCII case) or display name.
bool names_own_account(std::string_view name) {
  const std::string_view trimmed = models::trim_white_space(name);
  if (trimmed == "You") return true;
  const profile::OwnProfile own = profile::load_own_profile();
  if (own.display_name.is_value() && own.display_name.text == trimmed) return true;
  return own.username.is_value() && !trimmed.empty() &&
         models::user_name_key(own.username.text) == models::user_name_key(trimmed);
}

// The resolved DM id of two accounts: both keys in byte order.
std::string dm_chat_id_of(std::string a, std::string b) {
  if (b < a) std::swap(a, b);
  return "app-dm:" + a + "-" + b;
}

// After sign-in or onboarding: the account record, then the refreshes the
// hooks provide. `check_profile` sends an account whose profile lacks a user
// name or display name to onboarding.
veltra::Task<void> after_sign_in(veltra::Signal<AppScreen> screen, bool check_profile, bool bootstrap) {
  auto me = co_await me_sync::sync_me();
  if (check_profile && me &&
      (models::trim_white_space(me->username()).empty() ||
       models::trim_white_space(me->display_name()).empty())) {
    ui_flags::ONBOARDING_REQUEST.set(true);
    screen.set(AppScreen{screens::Onboarding{}});
  }
  if (auto refresh = installed_hooks().refresh_collectibles) co_await refresh();
  if (!bootstrap) co_return;
  if (auto start = installed_hooks().spawn_session_bootstrap) start();
}

// Opens the DM of a card's account, finding the account by its link name
// when no cached profile knows it.
veltra::Task<void> open_dm_of_account(veltra::Signal<AppScreen> screen, std::string account,
                                      std::optional<std::string> peer, std::string title) {
  if (!peer) {
    auto found = co_await api::fetch_account_by_slug(account);
    if (found && api::parse_account_id(found->tavikaccountid())) {
      peer = found->tavikaccountid();
      if (!models::trim_white_space(found->display_name()).empty()) title = found->display_name();
    }
  }
  if (!peer || !chat_local::dm_chat_id_for_peer(*peer)) {
    ui_flags::DM_RESOLVE_NOTICE.set(std::string(ui_flags::kDmResolveRetry));
    co_return;
  }
  if (!screen.alive()) co_return;
  chat_open::open_dm_from_chat_id(screen, std::move(*peer), std::nullopt, std::move(title), kNoReturnTab);
}

}  // namespace

const ShellHandlerHooks& shell_handler_hooks() { return installed_hooks(); }

VELTRA_REGISTER_HOOKS(ShellHandlerHooks, &installed_hooks(), refresh_collectibles, spawn_session_bootstrap,
                      reopenable_chat_list_entry);

void install_shell_handler_hooks(ShellHandlerHooks hooks) {
  veltra::assert_main_thread("install_shell_handler_hooks");
  installed_hooks() = std::move(hooks);
}

void ShellHandlers::show(AppScreen next) const { screen_.set(std::move(next)); }

AppScreen ShellHandlers::current() const { return clone_screen_state(screen_.peek()); }

AppScreen ShellHandlers::contact_screen(const ContactTarget& target, AppScreen return_screen) const {
  screens::Contact contact;
  contact.account_id = target.account_id;
  contact.display_name = target.display_name;
  contact.text_a = target.text_a;
  contact.text_b = target.text_b;
  contact.text_c = target.text_c;
  contact.group_id = target.group_id;
  contact.return_screen = std::make_shared<const AppScreen>(std::move(return_screen));
  contact.number = target.number;
  contact.byte = target.byte;
  return AppScreen{std::move(contact)};
}

void ShellHandlers::select_home_tab(HomeTab tab) const {
  if (tab == HomeTab::Settings) reset_active_chat_state();
  show(home(tab));
}

void ShellHandlers::channel_select_back(std::uint8_t return_tab) const {
  if (ui_flags::CHAT_OPENED_FROM_HOME.peek()) {
    ui_flags::CHAT_OPENED_FROM_HOME.set(false);
    show(home(HomeTab::Home));
    return;
  }
  show(home(tab_of(return_tab)));
}

void ShellHandlers::open_group_channel(std::string group_id, std::string channel_id, bool flag) const {
  show(AppScreen{screens::GroupChat{std::move(group_id), std::move(channel_id), flag}});
}

void ShellHandlers::open_channel_chat(std::string chat_id, std::string title,
                                      std::optional<std::pair<std::string, std::string>> group,
                                      std::optional<std::uint64_t> focus_message_id) const {
  screens::Chat chat;
  chat.focus_message_id = focus_message_id;
  chat.chat_id = std::move(chat_id);
  chat.title = std::move(title);
  chat.group = std::move(group);
  chat.return_tab = static_cast<std::uint8_t>(HomeTab::Chats);
  show(AppScreen{std::move(chat)});
}

void ShellHandlers::open_listed_chat_by_id(std::string chat_id, bool flag) const {
  chat_open::open_chat(screen_, std::move(chat_id), {}, flag, false);
}

void ShellHandlers::group_chat_back(const screens::GroupChat& chat) const {
  show(AppScreen{screens::ChannelSelect{chat.group_id, chat.channel_id, false, chat.flag}});
}

void ShellHandlers::open_group_info(const screens::Chat& channel) const {
  if (!channel.group) return;
  show(AppScreen{screens::GroupInfo{channel.group->first, channel.group->second, channel}});
}

void ShellHandlers::group_info_back(const screens::GroupInfo& info) const {
  const auto& rows = groups_api::USER_GROUPS.peek();
  const bool known = std::ranges::any_of(rows, [&](const auto& row) { return row.id() == info.group_id; });
  if (!known) {
    go_chats();
    return;
  }
  show(AppScreen{info.channel});
}

void ShellHandlers::chat_back(const screens::Chat& chat) const {
  if (chat.back_to) {
    show(*chat.back_to);
    return;
  }
  // An inspected channel goes back to the inspected chats: the own channel
  // list has nothing of the inspected account, and the inspected one would
  // open a group's only channel again.
  if (chat.group && le_mode::is_le_inspecting()) {
    show(home(HomeTab::Chats));
    return;
  }
  // A channel opened from Home (a reply to a Home line) returns there, not
  // to its group's channel list.
  if (chat.group && chat.return_tab != static_cast<std::uint8_t>(HomeTab::Home)) {
    chat_open::open_chat(screen_, chat.group->first, chat.group->second, false,
                         chat.return_tab != kNoReturnTab);
    return;
  }
  if (chat.return_tab == static_cast<std::uint8_t>(HomeTab::Home)) {
    if (auto find = installed_hooks().reopenable_chat_list_entry) {
      if (auto entry = find(chat.chat_id)) {
        chat_open::open_chat(screen_, std::move(entry->first), std::move(entry->second), false, false);
        return;
      }
    }
  }
  channel_select_back(chat.return_tab);
}

void ShellHandlers::open_profile_from_chat(const ContactTarget& target) const {
  if (names_own_account(target.display_name)) {
    show(AppScreen{screens::Account{}});
    return;
  }
  ContactTarget card = target;
  card.number = 300;
  show(contact_screen(card, current()));
}

void ShellHandlers::navigate_with_screen_copy_handler(const ContactTarget& target) const {
  if (!api::parse_account_id(target.account_id)) return;
  show(contact_screen(target, current()));
}

// A chat an open chat asked for (a mention's direct chat, a found account):
// the peer's chat as the chat list would open it, named by the title given,
// else by the peer's cached display name.
void ShellHandlers::open_chat_from_view(std::string chat_id, std::string title) const {
  // Back from the chat returns where the user was: the tab shown, or the tab
  // the open chat returns to; Chats otherwise.
  auto tab = static_cast<std::uint8_t>(HomeTab::Chats);
  const AppScreen& shown = screen_.peek();
  if (const auto* home_tab = std::get_if<screens::Home>(&shown.kind)) {
    tab = static_cast<std::uint8_t>(home_tab->tab);
  } else if (const auto* chat = std::get_if<screens::Chat>(&shown.kind);
             chat && chat->return_tab != kNoReturnTab) {
    tab = chat->return_tab;
  }
  // From a group channel, Back returns to that channel.
  std::shared_ptr<const AppScreen> channel;
  const auto* open_chat = std::get_if<screens::Chat>(&shown.kind);
  if ((open_chat && open_chat->group) || std::holds_alternative<screens::GroupChat>(shown.kind))
    channel = std::make_shared<const AppScreen>(shown);
  title = models::trimmed(title);
  const std::optional<std::string> peer = chat_local::dm_peer_id(chat_id);
  if (!peer) {
    chat_open::open_chat_by_id(screen_, std::move(chat_id), std::move(title), tab);
  } else {
    if (title.empty()) {
      if (const auto profile = api::cached_profile(*peer)) title = models::trimmed(profile->display_name());
    }
    chat_open::open_dm_from_chat_id(screen_, *peer, std::nullopt, std::move(title), tab);
  }
  if (!channel) return;
  const AppScreen& opened = screen_.peek();
  if (const auto* chat = std::get_if<screens::Chat>(&opened.kind); chat && opened != *channel) {
    screens::Chat returning = *chat;
    returning.back_to = std::move(channel);
    show(AppScreen{std::move(returning)});
  }
}

void ShellHandlers::open_contact_from_card(const ContactTarget& target) const {
  ContactTarget card{target.account_id, target.display_name, {}, {}, {}, 300, target.byte, {}};
  show(contact_screen(card, current()));
}

void ShellHandlers::open_chat_from_shell_action(std::string account) const {
  if (le_mode::is_le_inspecting()) {
    const auto inspection = le_mode::current_le_inspection();
    if (!inspection) return;
    std::string peer(models::trim_white_space(account));
    if (auto profile = api::cached_profile_lookup(peer);
        profile && api::parse_account_id(profile->tavikaccountid()))
      peer = profile->tavikaccountid();
    screens::Chat chat;
    chat.chat_id = dm_chat_id_of(inspection->target_tavikaccountid(), peer);
    chat.title = std::move(account);
    chat.return_tab = static_cast<std::uint8_t>(HomeTab::Home);
    show(AppScreen{std::move(chat)});
    return;
  }
  std::optional<std::string> peer;
  std::string title = account;
  if (api::parse_account_id(account)) peer = account;
  if (auto profile = api::cached_profile_lookup(account)) {
    if (api::parse_account_id(profile->tavikaccountid())) peer = profile->tavikaccountid();
    if (!models::trim_white_space(profile->display_name()).empty()) title = profile->display_name();
  }
  identity::spawn_for_session(
      open_dm_of_account(screen_, std::move(account), std::move(peer), std::move(title)));
}

void ShellHandlers::refresh_current_screen() const { show(current()); }

void ShellHandlers::refresh_to(const AppScreen& return_screen) const {
  show(clone_screen_state(return_screen));
}

void ShellHandlers::open_contact_from_contacts(const ContactTarget& target) const {
  ContactTarget card = target;
  card.number = 300;
  show(contact_screen(card, home(HomeTab::Settings)));
}

void ShellHandlers::open_contact_from_chats(const ContactTarget& target) const {
  show(contact_screen(target, home(HomeTab::Chats)));
}

void ShellHandlers::open_archives(ArchiveSourceByte source) const {
  if (le_mode::is_le_mode_active()) {
    show(AppScreen{screens::LeArchiveList{source}});
  } else if (has_archives(source)) {
    show(AppScreen{screens::ArchiveList{source}});
  } else {
    show(AppScreen{screens::ArchiveImport{source}});
  }
}

void ShellHandlers::import_archive(ArchiveSourceByte source) const {
  if (le_mode::is_le_mode_active()) {
    show(AppScreen{screens::LeArchiveList{source}});
  } else {
    show(AppScreen{screens::ArchiveImport{source}});
  }
}

void ShellHandlers::open_account() const { show(AppScreen{screens::Account{}}); }

void ShellHandlers::sign_out_to_login() const {
  // The Log Out dialog named the imported chats only on this device.
  session::sign_out(session::DeviceOnlyArchives::Remove);
  show(AppScreen{screens::SignIn{}});
}

void ShellHandlers::open_le_search() const { show(AppScreen{screens::LeSearch{}}); }

void ShellHandlers::account_back() const {
  reset_active_chat_state();
  show(home(HomeTab::Settings));
}

void ShellHandlers::open_chat_from_chats(std::string chat_id, std::string title,
                                         std::optional<std::uint64_t> focus_message_id) const {
  // An inspected direct chat opens as it is, read-only: nothing is resolved
  // or warmed up for the inspector. The inspector's own notes stay shut.
  if (le_mode::is_le_inspecting() && chat_id != "self" && chat_id != "home") {
    open_channel_chat(std::move(chat_id), std::move(title), std::nullopt, focus_message_id);
    return;
  }
  chat_open::open_chat_by_id(screen_, std::move(chat_id), std::move(title),
                             static_cast<std::uint8_t>(HomeTab::Chats), focus_message_id);
}

void ShellHandlers::open_group_from_chats(std::string group_id, std::string title) const {
  if (le_mode::is_le_mode_active()) {
    const auto inspection = le_mode::current_le_inspection();
    if (!inspection) return;
    show(AppScreen{screens::LeChannelSelect{inspection->target_tavikaccountid(), std::move(group_id),
                                            std::move(title), static_cast<std::uint8_t>(HomeTab::Chats)}});
    return;
  }
  chat_open::open_chat(screen_, std::move(group_id), std::move(title), true, true);
}

void ShellHandlers::signed_in() const {
  le_mode::exit_le_mode();
  veltra::evaluate(kBlurActiveElementScript);
  const bool pending = login::load_pending_signup().has_value();
  ui_flags::SIGN_IN_PREPARATION_OPEN.set(true);
  if (pending) {
    show(AppScreen{screens::Onboarding{}});
    return;
  }
  show(home(HomeTab::Home));
  identity::spawn_for_session(after_sign_in(screen_, true, true));
}

void ShellHandlers::resume_signed_in() const {
  if (!identity::session_or_me_account_id() || session::login_pin_outstanding()) return;
  reset_active_chat_state();
  show(home(HomeTab::Settings));
}

void ShellHandlers::switch_to_le_sign_in() const { show(AppScreen{screens::LeSignIn{}}); }

void ShellHandlers::le_sign_in_back() const {
  le_mode::exit_le_mode();
  show(AppScreen{screens::SignIn{}});
}

void ShellHandlers::le_signed_in() const {
  le_mode::LE_SESSION_ACTIVE.set(true);  // stores the flag too
  veltra::evaluate(kBlurActiveElementScript);
  ui_flags::SIGN_IN_PREPARATION_OPEN.set(true);
  show(home(HomeTab::Home));
}

void ShellHandlers::onboarding_done() const {
  // A session whose login PIN is still owed goes back to the sign-in
  // screen, which asks for it.
  if (!identity::session_or_me_account_id() || session::login_pin_outstanding()) {
    show(AppScreen{screens::SignIn{}});
    return;
  }
  identity::spawn_for_session(after_sign_in(screen_, false, false));
  show(home(HomeTab::Home));
}

void ShellHandlers::inspect_account(std::string account_id, std::string username,
                                    std::string case_ref) const {
  store::LeInspectionState target;
  target.set_target_tavikaccountid(std::move(account_id));
  target.set_target_username(std::move(username));
  target.set_case_ref(std::move(case_ref));
  le_mode::enter_le_inspection(target);
  show(home(HomeTab::Home));
}

void ShellHandlers::open_le_channel_select(std::string a, std::string b, std::string c) const {
  show(AppScreen{screens::LeChannelSelect{std::move(a), std::move(b), std::move(c)}});
}

// Back where the list was opened: the chat list, else Home.
void ShellHandlers::le_channel_select_back() const {
  const AppScreen shown = current();
  const auto* open = std::get_if<screens::LeChannelSelect>(&shown.kind);
  const bool from_chats = open && open->return_tab == static_cast<std::uint8_t>(HomeTab::Chats);
  show(home(from_chats ? HomeTab::Chats : HomeTab::Home));
}

void ShellHandlers::archive_import_done(ArchiveSourceByte source) const {
  if (has_archives(source)) {
    show(AppScreen{screens::ArchiveList{source}});
  } else {
    show(home(HomeTab::Chats));
  }
}

void ShellHandlers::archive_import_to_list(ArchiveSourceByte source) const {
  show(AppScreen{screens::ArchiveList{source}});
}

void ShellHandlers::archive_list_back() const { show(home(HomeTab::Chats)); }

void ShellHandlers::archive_list_import(ArchiveSourceByte source) const {
  show(AppScreen{screens::ArchiveImport{source}});
}

void ShellHandlers::open_archive_chat(std::string archive_id, ArchiveSourceByte source) const {
  show(AppScreen{screens::ArchiveConversation{std::move(archive_id), source}});
}

void ShellHandlers::archive_chat_back(ArchiveSourceByte source) const {
  show(AppScreen{screens::ArchiveList{source}});
}

// The inspected archives open from the chat list's menu: back goes there.
void ShellHandlers::le_archive_list_back() const { show(home(HomeTab::Chats)); }

void ShellHandlers::open_le_archive_chat(std::string archive_id, ArchiveSourceByte source) const {
  show(AppScreen{screens::LeArchiveConversation{std::move(archive_id), source}});
}

void ShellHandlers::le_archive_chat_back(ArchiveSourceByte source) const {
  show(AppScreen{screens::LeArchiveList{source}});
}

void ShellHandlers::go_home() const { show(home(HomeTab::Home)); }

void ShellHandlers::go_chats() const { show(home(HomeTab::Chats)); }

void ShellHandlers::open_home_settings() const { ui_flags::HOME_SETTINGS_OPEN.set(true); }

void ShellHandlers::open_chat_by_id_from_home(std::string chat_id, std::string title,
                                              std::optional<std::uint64_t> focus_message_id) const {
  ui_flags::CHAT_OPENED_FROM_HOME.set(true);
  chat_open::open_chat_by_id(screen_, std::move(chat_id), std::move(title),
                             static_cast<std::uint8_t>(HomeTab::Home), focus_message_id);
}

void ShellHandlers::reply_from_home(std::string chat_id, std::string title,
                                    std::optional<std::uint64_t> message_id) const {
  if (le_mode::is_le_mode_active()) return;
  const auto entry = chat_list::listed_chat_entry(chat_id);
  if (entry && !entry->title.empty()) title = entry->title;
  ui_flags::CHAT_OPENED_FROM_HOME.set(true);
  if (!entry || !entry->is_group) {
    chat_open::open_chat_by_id(screen_, std::move(chat_id), std::move(title),
                               static_cast<std::uint8_t>(HomeTab::Home), message_id, true);
    return;
  }
  if (message_id) {
    // A group with no cached channel gives back its own id: then the group opens below.
    auto channel = chat_local::chat_holding_message(chat_id, static_cast<std::int64_t>(*message_id));
    if (channel && *channel != chat_id) {
      screens::Chat chat;
      chat.focus_message_id = message_id;
      chat.title = chat_list::cached_channel_name(chat_id, *channel).value_or(*channel);
      chat.chat_id = *std::move(channel);
      chat.group = std::pair(chat_id, std::move(title));
      chat.return_tab = static_cast<std::uint8_t>(HomeTab::Home);
      chat.reply_to_focus = true;
      show(AppScreen{std::move(chat)});
      return;
    }
  }
  chat_open::open_chat(screen_, std::move(chat_id), std::move(title), true, true);
}

}  // namespace tavik::app
