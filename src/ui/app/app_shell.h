#pragma once
// AppShell: the application's navigation. One value, the current AppScreen,
// says what is shown; the shell keeps it in a signal that it provides as a
// context, so any screen navigates by writing a new value. It renders the
// page-wide style sheets, the application frame with the current screen
// (home screens with the tab bar), and the overlay layer's slots.
//
// The first screen: Home when session_or_me_account_id() names an account,
// else Onboarding when a sign-up is pending, else SignIn.

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::app {

// The context value: read it to know the screen, write it to navigate.
struct ScreenSignal {
  veltra::Signal<AppScreen> screen;
};

veltra::Element AppShell();

// The same shell opened at `start` in place of the stored first screen.
struct AppShellAtProps {
  AppScreen start;
  // Read once, at mount.
  bool operator==(const AppShellAtProps&) const { return true; }
};
veltra::Element AppShellAt(const AppShellAtProps& props);

// The first screen, from the stored session, cached record and sign-up.
AppScreen initial_screen();

// The shell's root nodes: three style sheets, the application frame and
// the overlay layer's seventeen slots.
inline constexpr std::size_t kShellRootNodes = 21;

}  // namespace tavik::app
