#pragma once
// The shell renders the current AppScreen by visiting its kind with one
// render_screen overload per kind of screen, each in its own file
// (screen_<kind>.cpp). A new kind of screen adds its alternative to
// AppScreenKind, its file, and its one line below. Main thread only.

#include <cstdint>
#include <string>

#include "src/ui/app/shell_handlers.h"
#include "src/ui/settings/home_settings/home_settings_state.h"
#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::app {

// What the home screens keep for as long as the shell lives.
struct HomeState {
  home_settings::HomeSettingsState settings;
  veltra::Signal<std::uint32_t> lootbox_count;
};

// What every screen may use: the handlers that navigate, the screen signal
// itself, the home screens' state, and the title the open chat screen shows
// now (shown_chat_title of the screen; empty on other screens).
struct ScreenContext {
  const ShellHandlers& handlers;
  veltra::Signal<AppScreen> screen;
  const HomeState& home_state;
  veltra::Memo<std::string> chat_title;
};

veltra::Element render_screen(const screens::Home& s, const ScreenContext& c);
veltra::Element render_screen(const screens::Chat& s, const ScreenContext& c);
veltra::Element render_screen(const screens::ChannelSelect& s, const ScreenContext& c);
veltra::Element render_screen(const screens::GroupChat& s, const ScreenContext& c);
veltra::Element render_screen(const screens::Contact& s, const ScreenContext& c);
veltra::Element render_screen(const screens::Account& s, const ScreenContext& c);
veltra::Element render_screen(const screens::SignIn& s, const ScreenContext& c);
veltra::Element render_screen(const screens::LeSignIn& s, const ScreenContext& c);
veltra::Element render_screen(const screens::LeSearch& s, const ScreenContext& c);
veltra::Element render_screen(const screens::LeChannelSelect& s, const ScreenContext& c);
veltra::Element render_screen(const screens::Onboarding& s, const ScreenContext& c);
veltra::Element render_screen(const screens::ArchiveImport& s, const ScreenContext& c);
veltra::Element render_screen(const screens::ArchiveList& s, const ScreenContext& c);
veltra::Element render_screen(const screens::ArchiveConversation& s, const ScreenContext& c);
veltra::Element render_screen(const screens::LeArchiveList& s, const ScreenContext& c);
veltra::Element render_screen(const screens::LeArchiveConversation& s, const ScreenContext& c);
veltra::Element render_screen(const screens::GroupInfo& s, const ScreenContext& c);

}  // namespace tavik::app
