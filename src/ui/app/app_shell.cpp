#include "src/ui/app/app_shell.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/app_config.h"
#include "src/ui/app/app_switches/app_switches.h"
#include "src/ui/app/chat_open/self_account.h"
#include "src/ui/app/contact_route.h"
#include "src/ui/app/home_feed/home_feed_view.h"
#include "src/ui/app/home_feed/system_view.h"
#include "src/ui/app/home_settings/group_rules/home_group_rules.h"
#include "src/ui/app/home_settings/home_settings_state.h"
#include "src/ui/app/home_settings/home_settings_view.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/overlay_layer.h"
#include "src/ui/app/page_scripts/page_scripts.h"
#include "src/ui/app/session/login_pin_check.h"
#include "src/ui/app/shell_handlers.h"
#include "src/ui/app/shell_styles.h"
#include "src/ui/app/stand_in_screens.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/app_background/background_loops/utc_day.h"
#include "src/ui/brainrot_catalog/collectibles_tab/collectibles_tab.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/chat_list/channel_select_view/channel_select_view.h"
#include "src/ui/chat_list/chat_list_screen/chat_list.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/components/server_card/server_card.h"
#include "src/ui/components/tab_bar.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/login/login_screen.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/onboarding/onboarding_screen.h"
#include "src/ui/settings/screen/settings_screen.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

static_assert(kShellRootNodes == 4 + kOverlayLayerSlots);

namespace {

constexpr const char* kAppFrame =
    "font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif; background: "
    "var(--tc-bg-primary); color: var(--tc-text-primary); height: calc(100dvh - var(--kb-inset, 0px)); "
    "width: 100%; max-width: 100%; min-width: 0; margin: 0 auto; overflow: hidden; position: relative; "
    "transform: translateZ(0); overflow-wrap: anywhere; word-break: break-word; -webkit-font-smoothing: "
    "antialiased;";
constexpr const char* kSafeAreaBar =
    "position: fixed; top: 0; left: 0; right: 0; height: var(--safe-area-top, env(safe-area-inset-top, "
    "0px)); "
    "background: var(--tc-bg-primary); z-index: 9999; pointer-events: none;";
constexpr const char* kHomeFrame = "height: 100%; min-height: 0; display: flex; flex-direction: column;";
constexpr const char* kHomeContent =
    "flex: 1; overflow: hidden; min-height: 0; display: flex; flex-direction: column;";

constexpr const char* kUnavailable =
    "display: flex; flex-direction: column; height: 100vh; background: var(--tc-bg-secondary);";
constexpr const char* kUnavailableHeader =
    "display: flex; align-items: center; gap: 10px; padding: 14px 16px; border-bottom: 0.5px solid "
    "var(--tc-separator);";
constexpr const char* kRoundBack =
    "width: 36px; height: 36px; border-radius: 50%; background: rgba(0,0,0,0.35); display: flex; "
    "align-items: center; justify-content: center; cursor: pointer; flex-shrink: 0;";
constexpr const char* kWhiteChevron =
    "<svg width=\"20\" height=\"20\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#FFFFFF\" "
    "stroke-width=\"2\" "
    "stroke-linecap=\"round\" stroke-linejoin=\"round\"><polyline points=\"15 18 9 12 15 6\"/></svg>";
constexpr const char* kUnavailableTitle = "font-size: 16px; font-weight: 700; color: var(--tc-text-primary);";
constexpr const char* kUnavailableBody =
    "flex: 1; display: flex; flex-direction: column; align-items: center; justify-content: center; padding: "
    "32px 24px; text-align: center; gap: 14px;";
constexpr const char* kQuestionIcon =
    "<svg width=\"56\" height=\"56\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
    "stroke-width=\"1.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" "
    "r=\"10\"/><path d=\"M9.09 9a3 3 0 0 1 5.83 1c0 2-3 3-3 3\"/><line x1=\"12\" y1=\"17\" x2=\"12.01\" "
    "y2=\"17\"/></svg>";
constexpr const char* kUnavailableHeading =
    "font-size: 18px; font-weight: 800; color: var(--tc-text-primary);";
constexpr const char* kUnavailableLine = "font-size: 14px; color: var(--tc-text-secondary);";

using veltra::Element;

AppScreen home(HomeTab tab) { return AppScreen{screens::Home{tab}}; }

constexpr const char* kArchiveSourceNames[] = {"whatsapp", "telegram", "wechat"};

// A stand-in's control for one handler: id "go-" + the handler's name with
// dashes (+ "-" + a suffix where one handler gets several controls).
StandInAction action(std::string_view handler, veltra::Callback<> run, std::string_view suffix = {}) {
  std::string id = "go-" + std::string(handler);
  std::replace(id.begin(), id.end(), '_', '-');
  if (!suffix.empty()) id.append("-").append(suffix);
  return StandInAction{std::move(id), std::string(handler), std::move(run)};
}

// One control per archive source.
void archive_actions(std::vector<StandInAction>& actions, std::string_view handler,
                     std::function<void(ArchiveSourceByte)> run) {
  for (ArchiveSourceByte source = 0; source < 3; ++source) {
    actions.push_back(action(
        handler, [run, source] { run(source); }, kArchiveSourceNames[source]));
  }
}

Element stand_in(std::string screen_id, std::string title, veltra::Callback<> on_back, bool show_back = true,
                 std::string detail = {}, std::string root_class = {},
                 std::vector<StandInAction> actions = {}) {
  StandInScreenProps props;
  props.screen_id = std::move(screen_id);
  props.title = std::move(title);
  props.detail = std::move(detail);
  props.root_class = std::move(root_class);
  props.show_back = show_back;
  props.on_back = std::move(on_back);
  props.actions = std::move(actions);
  return veltra::component(StandInScreen, std::move(props));
}

// An account a chat view names, as a contact card's target.
ContactTarget contact_of(std::string account) {
  ContactTarget target;
  target.account_id = std::move(account);
  return target;
}

// Keyed by chat id, so the state that is made once per view follows the chat.
// The notes' System view is a view of its own: its list is the shell's.
Element chat_screen(chat_view::ChatViewProps props, bool system_view = false) {
  std::string key = system_view ? props.chat_id + "#system" : props.chat_id;
  return veltra::component(chat_view::ChatView, std::move(props), std::move(key));
}

// A group channel is titled by its cached name, else by its id.
std::string channel_title(const std::string& group_id, const std::string& channel_id) {
  const auto& groups = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  if (auto it = groups.find(group_id); it != groups.end()) {
    for (const auto& record : it->second.entries()) {
      if (record.channel_uuid() == channel_id && !record.name().empty()) return record.name();
    }
  }
  return channel_id;
}

Element contact_unavailable(const screens::Contact& contact, veltra::Callback<> on_back) {
  using namespace veltra::html;
  const std::string line =
      "We couldn\u2019t trace how you got to " + contact.display_name +
      "\u2019s contact card. Tavik only opens a contact card when the route is one of "
      "these five: Nearby, phone number, username, a group message in your Home tab, or a "
      "direct URL (" +
      config::app_config().web_front.host + "/u/\u2026).";
  return div({id("screen-contact-unavailable"), style(kUnavailable)},
             div({style(kUnavailableHeader)},
                 div({id("contact-unavailable-back"), style(kRoundBack), on_click([on_back] { on_back(); }),
                      dangerous_inner_html(kWhiteChevron)}),
                 div({style(kUnavailableTitle)}, "Contact unavailable")),
             div({style(kUnavailableBody)}, div({dangerous_inner_html(kQuestionIcon)}),
                 div({style(kUnavailableHeading)}, "Can\u2019t open this contact"),
                 div({style(kUnavailableLine)}, line)));
}

Element contact_screen(const screens::Contact& contact, const ShellHandlers& h) {
  const AppScreen back_to = contact.return_screen ? *contact.return_screen : home(HomeTab::Home);
  veltra::Callback<> on_back = [h, back_to] { h.refresh_to(back_to); };
  auto route = contact_route(contact);
  if (!route) return contact_unavailable(contact, std::move(on_back));
  std::vector<StandInAction> actions;
  actions.push_back(action("open_chat_from_shell_action",
                           [h, account = contact.account_id] { h.open_chat_from_shell_action(account); }));
  actions.push_back(action("refresh_current_screen", [h] { h.refresh_current_screen(); }));
  return stand_in("screen-contact-card", contact.display_name, std::move(on_back), true,
                  contact_route_phrase(route->route).value_or(""), {}, std::move(actions));
}

// The home screen of a tab (Notifications shows Home's).
// What the home screens keep for as long as the shell lives.
struct HomeState {
  home_settings::HomeSettingsState settings;
  veltra::Signal<std::uint32_t> lootbox_count;
};

Element home_feed(const ShellHandlers& h) {
  home_feed::HomeFeedProps props;
  props.open_listed_chat = [h](const chat_list::ChatListEntry& entry) {
    if (entry.is_group) {
      h.open_group_from_chats(entry.id, entry.title);
    } else {
      h.open_chat_by_id_from_home(entry.id, entry.title);
    }
  };
  props.open_home_settings = [h] { h.open_home_settings(); };
  props.open_chat = [h](std::string chat_id) { h.open_chat_from_view(std::move(chat_id)); };
  props.open_contact = [h](std::string account) {
    h.navigate_with_screen_copy_handler(contact_of(std::move(account)));
  };
  return veltra::component(home_feed::HomeFeed, std::move(props));
}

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
    target.account_id = account > 0 ? "tavikaccountid" + std::to_string(account) : std::string();
    target.display_name = std::move(name);
    if (!second.empty()) target.text_a = std::move(second);
    h.open_contact_from_chats(target);
  };
  props.open_message = [h](const chat_list::OpenMessageRequest& request) {
    h.open_channel_chat(request.chat_id, request.label, request.group);
  };
  props.back = [h] { h.go_home(); };
  props.open_whatsapp_archive = [h] { h.open_archives(0); };
  props.open_telegram_archive = [h] { h.open_archives(1); };
  props.open_wechat_archive = [h] { h.open_archives(2); };
  return veltra::component(chat_list::ChatList, std::move(props));
}

// The screen of an open group, mounted anew for each group so that no
// group's layout is kept under another.
Element channel_select_screen(const screens::ChannelSelect& s, const ShellHandlers& h) {
  channel_select_view::ChannelSelectViewProps props;
  props.group_id = s.group_id;
  props.group_name = s.second;
  props.on_back = [h] { h.channel_select_back(kNoReturnTab); };
  props.on_select_group = [h](std::string group_id, std::string name) {
    h.open_group_from_chats(std::move(group_id), std::move(name));
  };
  props.on_select_channel = [h, group_id = s.group_id, flag = s.flag_b](std::string channel) {
    h.open_group_channel(group_id, std::move(channel), flag);
  };
  props.on_header = [group_id = s.group_id, name = s.second] {
    components::open_server_card(group_id, name);
  };
  props.tab = HomeTab::Chats;
  props.on_select_tab = [h](HomeTab tab) { h.select_home_tab(tab); };
  return veltra::component(channel_select_view::ChannelSelectView, std::move(props), s.group_id);
}

// The Settings tab, with the shell's controls for it as buttons.
Element settings_screen(std::vector<StandInAction> actions) {
  settings::SettingsScreenProps props;
  for (StandInAction& a : actions)
    props.controls.push_back({std::move(a.id), std::move(a.label), std::move(a.run)});
  return veltra::component(settings::SettingsScreen, std::move(props));
}

// The home screen of a tab (Notifications shows Home's).
Element home_screen(HomeTab tab, const ShellHandlers& h, const HomeState& home_state) {
  std::vector<StandInAction> actions;
  switch (tab) {
    case HomeTab::Chats:
      return chat_list_screen(h);
    case HomeTab::Brainrots:
      return veltra::component(collectibles::CollectiblesTab,
                               {.lootbox_count = home_state.lootbox_count, .go_home = [h] { h.go_home(); }});
    case HomeTab::Settings:
      archive_actions(actions, "import_archive", [h](ArchiveSourceByte source) { h.import_archive(source); });
      actions.push_back(action("open_account", [h] { h.open_account(); }));
      actions.push_back(action("sign_out_to_login", [h] { h.sign_out_to_login(); }));
      actions.push_back(action("open_le_search", [h] { h.open_le_search(); }));
      return settings_screen(std::move(actions));
    case HomeTab::Home:
    case HomeTab::Notifications:
      break;
  }
  if (ui_flags::HOME_SETTINGS_OPEN.read()) {
    return home_settings::home_settings_view(
        {.state = home_state.settings, .home_group_rules = home_settings::HOME_GROUP_RULES.signal()});
  }
  return home_feed(h);
}

Element home_frame(HomeTab tab, const ShellHandlers& h, const HomeState& home_state) {
  using namespace veltra::html;
  const HomeTab active = tab == HomeTab::Notifications ? HomeTab::Home : tab;
  return div({style(kHomeFrame)}, div({style(kHomeContent)}, home_screen(tab, h, home_state)),
             veltra::component(components::TabBar, {.active = active, .on_select = [h](HomeTab next) {
                                                      h.select_home_tab(next);
                                                    }}));
}

Element screen_node(const AppScreen& current, veltra::Signal<AppScreen> screen, const HomeState& home_state) {
  using namespace veltra::html;
  const ShellHandlers h(screen);
  return std::visit(
      [&](const auto& s) -> Element {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, screens::Home>) {
          return home_frame(s.tab, h, home_state);
        } else if constexpr (std::is_same_v<S, screens::Chat>) {
          if (chat_open::is_self_account(s.chat_id)) {
            // A chat with oneself never stays open; the write waits for the render to end.
            const AppScreen back_to = home(s.return_tab <= static_cast<std::uint8_t>(HomeTab::Settings)
                                               ? static_cast<HomeTab>(s.return_tab)
                                               : HomeTab::Chats);
            veltra::spawn([screen, back_to]() -> veltra::Task<void> {
              screen.set(back_to);
              co_return;
            });
            return div({});
          }
          chat_view::ChatViewProps props;
          props.chat_id = s.chat_id;
          props.title = s.title;
          if (s.group) {
            props.group_id = s.group->first;
            props.group_name = s.group->second;
          }
          props.is_group = s.group.has_value();
          props.callbacks.on_back = [h, s] { h.chat_back(s); };
          props.callbacks.on_open_contact = [h](std::string account) {
            h.navigate_with_screen_copy_handler(contact_of(std::move(account)));
          };
          props.callbacks.on_open_chat = [h](std::string chat_id) {
            h.open_chat_from_view(std::move(chat_id));
          };
          const bool system_view = s.chat_id == "self" && ui_flags::SELF_NOTES_SYSTEM_VIEW.read();
          if (system_view)
            props.preloaded_messages = chat_view::ChatMessageList{home_feed::self_notes_system_view()};
          return chat_screen(std::move(props), system_view);
        } else if constexpr (std::is_same_v<S, screens::ChannelSelect>) {
          return channel_select_screen(s, h);
        } else if constexpr (std::is_same_v<S, screens::GroupChat>) {
          chat_view::ChatViewProps props;
          props.chat_id = s.channel_id;
          props.title = channel_title(s.group_id, s.channel_id);
          props.group_id = s.group_id;
          props.group_name = groups_api::lookup_group_display(s.group_id).name;
          props.is_group = true;
          props.callbacks.on_back = [h, s] { h.group_chat_back(s); };
          props.callbacks.on_open_contact = [h](std::string account) {
            h.navigate_with_screen_copy_handler(contact_of(std::move(account)));
          };
          return chat_screen(std::move(props));
        } else if constexpr (std::is_same_v<S, screens::Contact>) {
          return contact_screen(s, h);
        } else if constexpr (std::is_same_v<S, screens::Account>) {
          const bool le = le_mode::is_le_mode_active();
          return stand_in(le ? "screen-le-account" : "screen-account", "Account", [h] { h.account_back(); });
        } else if constexpr (std::is_same_v<S, screens::SignIn>) {
          login::LoginScreenProps props;
          props.on_signed_in = [h] { h.signed_in(); };
          props.on_open_le_login = [h] { h.switch_to_le_sign_in(); };
          return veltra::component(login::LoginScreen, std::move(props));
        } else if constexpr (std::is_same_v<S, screens::LeSignIn>) {
          return stand_in("screen-le-sign-in", "Law Enforcement sign in", [h] { h.le_sign_in_back(); }, true,
                          {}, {}, {action("le_signed_in", [h] { h.le_signed_in(); })});
        } else if constexpr (std::is_same_v<S, screens::LeSearch>) {
          return stand_in("screen-le-search", "Law Enforcement search", [h] { h.account_back(); });
        } else if constexpr (std::is_same_v<S, screens::LeChannelSelect>) {
          return stand_in("screen-le-channel-select", "Channels", [h] { h.le_channel_select_back(); });
        } else if constexpr (std::is_same_v<S, screens::Onboarding>) {
          return veltra::component(onboarding::OnboardingScreen, {.on_done = [h] { h.onboarding_done(); }});
        } else if constexpr (std::is_same_v<S, screens::ArchiveImport>) {
          const ArchiveSourceByte source = s.source;
          return stand_in(
              "screen-archive-import", "Import chats", [h, source] { h.archive_import_done(source); }, true,
              {}, {},
              {action("archive_import_done", [h, source] { h.archive_import_done(source); }),
               action("archive_import_to_list", [h, source] { h.archive_import_to_list(source); })});
        } else if constexpr (std::is_same_v<S, screens::ArchiveList>) {
          const ArchiveSourceByte source = s.source;
          return stand_in("screen-archive-list", "Archived chats", [h] { h.archive_list_back(); }, true, {},
                          {},
                          {action("archive_list_import", [h, source] { h.archive_list_import(source); })});
        } else if constexpr (std::is_same_v<S, screens::ArchiveConversation>) {
          return stand_in("screen-archive-chat", "Archived chat",
                          [h, source = s.source] { h.archive_chat_back(source); });
        } else if constexpr (std::is_same_v<S, screens::LeArchiveList>) {
          return stand_in("screen-le-archive-list", "Archived chats", [h] { h.le_archive_list_back(); });
        } else {
          static_assert(std::is_same_v<S, screens::LeArchiveConversation>);
          return stand_in("screen-le-archive-chat", "Archived chat",
                          [h, source = s.source] { h.le_archive_chat_back(source); });
        }
      },
      current.kind);
}

// Takes a pending export; starts it unless one runs, else drops it.
void start_pending_export() {
  auto request = chat_export::PENDING_CHAT_EXPORT.read();
  if (!request) return;
  chat_export::PENDING_CHAT_EXPORT.set(std::nullopt);
  if (chat_export::RUNNING_CHAT_EXPORT.peek()) return;
  chat_export::RUNNING_CHAT_EXPORT.set(*request);
  veltra::spawn_detached(chat_export::export_chat_html(std::move(*request)));
}

// The route of a contact card is recorded after the render that found it.
void record_contact_route(const AppScreen& current) {
  const auto* contact = std::get_if<screens::Contact>(&current.kind);
  if (!contact) return;
  auto route = contact_route(*contact);
  if (!route || !route->to_record) return;
  if (contacts::record_contact_source(contact->account_id, route->route))
    app_switches::schedule_user_state_push();
}

}  // namespace

AppScreen initial_screen() {
  // A session whose login PIN was never checked here goes back to the
  // sign-in screen, whose hand-over asks for the PIN.
  if (identity::session_or_me_account_id() && !session::login_pin_outstanding()) return home(HomeTab::Home);
  if (session::login_pin_outstanding()) return AppScreen{screens::SignIn{}};
  if (login::load_pending_signup()) return AppScreen{screens::Onboarding{}};
  return AppScreen{screens::SignIn{}};
}

namespace {

Element shell(const std::function<AppScreen()>& start) {
  using namespace veltra::html;
  veltra::use_effect(start_pending_export);
  veltra::use_hook([] {
    veltra::spawn(chat_export::resume_chat_exports());
    veltra::spawn(chat_export::install_export_resume_js());
    return true;
  });
  veltra::use_effect([] { page_scripts::install_keyboard_inset_js(); });
  auto screen = veltra::use_signal([&start] { return start(); });
  auto lootbox_count = veltra::use_signal([] { return lootbox::initial_lootbox_count(); });
  auto utc_day_start = veltra::use_signal([] { return background_loops::current_utc_day_start(); });
  const HomeState home_state{.settings = home_settings::use_home_settings_state(),
                             .lootbox_count = lootbox_count};
  veltra::provide_context(ScreenSignal{screen});
  veltra::use_effect([screen] { record_contact_route(screen.read()); });

  std::vector<Element> roots;
  roots.reserve(kShellRootNodes);
  roots.push_back(style_tag({}, std::string(kGlobalStyleSheet)));
  roots.push_back(style_tag({}, std::string(kLoginScreenStyleSheet)));
  roots.push_back(style_tag({dangerous_inner_html(std::string(kPaletteStyleSheet))}));
  roots.push_back(div({id("app-frame"), style(kAppFrame)}, div({style(kSafeAreaBar)}),
                      screen_node(screen.read(), screen, home_state)));
  append_overlay_layer(roots,
                       {.screen = screen, .lootbox_count = lootbox_count, .utc_day_start = utc_day_start});
  return veltra::fragment(std::move(roots));
}

}  // namespace

Element AppShell() { return shell(initial_screen); }

Element AppShellAt(const AppShellAtProps& props) {
  return shell([&props] { return clone_screen_state(props.start); });
}

}  // namespace tavik::app
