/*
 * Renders the home tabs inside one frame: the content of the chosen tab above, the tab bar below.
 * The tab in the screen value picks the content, and each builder wires its view's events to the
 * shell handlers, so the views do not navigate themselves. State that must outlast a tab, such as
 * the settings state and the lootbox count, comes in through HomeState.
 */
#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>
#include <vector>

#include "src/ui/app/chat_screens.h"
#include "src/ui/app/screen_parts.h"
#include "src/ui/brainrot_catalog/collectibles_tab/collectibles_tab.h"
#include "src/ui/chat_list/chat_list_screen/chat_list.h"
#include "src/ui/components/tab_bar.h"
#include "src/ui/contacts/contacts_list/contacts_list.h"
#include "src/ui/home_feed/view/home_feed_view.h"
#include "src/ui/settings/home_settings/group_rules/home_group_rules.h"
#include "src/ui/settings/home_settings/home_settings_view.h"
#include "src/ui/settings/screen/settings_screen.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

using veltra::Element;

namespace {

constexpr const char* kHomeFrame = "height: 100%; min-height: 0; display: flex; flex-direction: column;";
// min-height: 0 lets this area shrink below the height of its content; without it a long list
// could push the tab bar out of the frame.
constexpr const char* kHomeContent =
    "flex: 1; overflow: hidden; min-height: 0; display: flex; flex-direction: column;";

// The callbacks are built for a default Home screen, also when the feed is shown under
// Notifications.
Element home_feed(const ShellHandlers& h) {
  return veltra::component(home_feed::HomeFeed, {.callbacks = chat_view_callbacks(h, screens::Home{})});
}

// Direct chats and groups leave through different handlers, so the two open callbacks must not be
// swapped.
Element chat_list_screen(const ShellHandlers& h) {
  chat_list::ChatListProps props;
  props.open_direct_chat = [h](std::string chat_id, std::string title) {
    h.open_chat_from_chats(std::move(chat_id), std::move(title));
  };
  props.open_chat = [h](std::string chat_id, std::string title) {
    h.open_group_from_chats(std::move(chat_id), std::move(title));
  };
  props.navigate = [h](std::string name, std::string second, bool, std::uint64_t account) {
    ContactTarget target;
    // Account 0 means that no account is known: 42 gives "tavikaccountid42", 0 gives an empty id.
    target.account_id = account > 0 ? "tavikaccountid" + std::to_string(account) : std::string();
    target.display_name = std::move(name);
    // Set only when there is text, so an empty string leaves text_a at its default.
    if (!second.empty()) target.text_a = std::move(second);
    h.open_contact_from_chats(target);
  };
  props.open_message = [h](const chat_list::OpenMessageRequest& request) {
    // A search hit or a saved message opens the chat at that message.
    std::optional<std::uint64_t> focus;
    // Only a positive id becomes a focus. Casting -1 would give 18446744073709551615, so zero and
    // below leave the focus unset.
    if (request.message_id > 0) focus = static_cast<std::uint64_t>(request.message_id);
    h.open_channel_chat(request.chat_id, request.label, request.group, focus);
  };
  props.back = [h] { h.go_home(); };
  // 0, 1 and 2 stand for WhatsApp, Telegram and WeChat here and in the import callbacks of the
  // Settings tab; keep the two lists in step.
  props.open_whatsapp_archive = [h] { h.open_archives(0); };
  props.open_telegram_archive = [h] { h.open_archives(1); };
  props.open_wechat_archive = [h] { h.open_archives(2); };
  return veltra::component(chat_list::ChatList, std::move(props));
}

// The Settings tab, the contacts screen: what leaves it goes through the shell.
Element settings_screen(const ShellHandlers& h) {
  settings::SettingsScreenProps props;
  props.on_open_account = [h] { h.open_account(); };
  props.on_sign_out = [h] { h.sign_out_to_login(); };
  props.on_import_whatsapp = [h] { h.import_archive(0); };
  props.on_import_telegram = [h] { h.import_archive(1); };
  props.on_import_wechat = [h] { h.import_archive(2); };
  props.on_le_inspect = [h] { h.open_le_search(); };
  contacts_list::ContactsListProps contacts;
  // The settings props travel inside the contacts props. Fill them before this move, as later
  // changes to `props` would not reach the screen.
  contacts.settings = std::move(props);
  contacts.on_back = [h] { h.go_home(); };
  contacts.open_contact = [h](std::string account, std::string name) {
    ContactTarget target;
    target.account_id = std::move(account);
    target.display_name = std::move(name);
    h.open_contact_from_contacts(target);
  };
  contacts.open_chat = [h](std::string chat_id, std::string title) {
    h.open_chat_from_view(std::move(chat_id), std::move(title));
  };
  return veltra::component(contacts_list::ContactsList, std::move(contacts));
}

// The home screen of a tab (Notifications shows Home's).
Element home_screen(HomeTab tab, const ShellHandlers& h, const HomeState& home_state) {
  // Has no default case, so a compiler that checks switches can point out a new tab that is not
  // handled.
  switch (tab) {
    case HomeTab::Chats:
      return chat_list_screen(h);
    case HomeTab::Brainrots:
      return veltra::component(collectibles::CollectiblesTab,
                               {.lootbox_count = home_state.lootbox_count, .go_home = [h] { h.go_home(); }});
    case HomeTab::Settings:
      return settings_screen(h);
    // Both leave the switch and share the code below it.
    case HomeTab::Home:
    case HomeTab::Notifications:
      break;
  }
  // Checked after the switch, so an open settings page covers the feed but not the other tabs.
  if (ui_flags::HOME_SETTINGS_OPEN.read()) {
    return home_settings::home_settings_view(
        {.state = home_state.settings, .home_group_rules = home_settings::HOME_GROUP_RULES.signal()});
  }
  return home_feed(h);
}

Element home_frame(HomeTab tab, const ShellHandlers& h, const HomeState& home_state) {
  using namespace veltra::html;
  // The bar marks Home for Notifications, while home_screen still gets the tab unchanged.
  const HomeTab active = tab == HomeTab::Notifications ? HomeTab::Home : tab;
  return div({style(kHomeFrame)}, div({style(kHomeContent)}, home_screen(tab, h, home_state)),
             veltra::component(components::TabBar, {.active = active, .on_select = [h](HomeTab next) {
                                                      h.select_home_tab(next);
                                                    }}));
}

}  // namespace

Element render_screen(const screens::Home& s, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  const HomeState& home_state = c.home_state;
  return home_frame(s.tab, h, home_state);
}

}  // namespace tavik::app
