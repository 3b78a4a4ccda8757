/*
 * Turns requests raised in shared signals into screen changes. Two of the gates lower their flag
 * as they act, while the import and onboarding gates leave the request to its owner.
 */
#include "src/ui/app_background/host/screen_gates.h"

#include "src/ui/archives/archive_import_request.h"
#include "src/ui/settings/settings_page.h"
#include "src/ui/state/active_chat/active_chat_reset.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::app_background {

using app::AppScreen;

void archive_import_gate(veltra::Signal<AppScreen> screen) {
  const auto& request = archives::ARCHIVE_IMPORT_REQUEST.read();
  const AppScreen& current = screen.read();
  if (!request) return;
  AppScreen target{app::screens::ArchiveImport{request->source}};
  // The gate is subscribed to the screen it writes, so its own write runs it again; this test ends
  // that second run without another write.
  if (current == target) return;
  screen.set(std::move(target));
}

void sign_in_request_gate(veltra::Signal<AppScreen> screen) {
  if (!ui_flags::SIGN_IN_SCREEN_REQUEST.read()) return;
  // Lowered before the screen is written, so the run this write causes returns at once and later
  // navigation is free.
  ui_flags::SIGN_IN_SCREEN_REQUEST.set(false);
  screen.set(AppScreen{app::screens::SignIn{.hold_stored_session = true}});
}

void onboarding_gate(veltra::Signal<AppScreen> screen) {
  if (!ui_flags::ONBOARDING_REQUEST.read()) return;
  // Read without subscribing: a later sign-in alone does not re-run the gate.
  if (!identity::session_or_me_account_id() || le_mode::LE_SESSION_ACTIVE.peek()) return;
  screen.set(AppScreen{app::screens::Onboarding{}});
}

void open_birthday_settings_effect(veltra::Signal<AppScreen> screen) {
  if (!ui_flags::LOBBY_AGE_UNVERIFIED.read()) return;
  ui_flags::LOBBY_AGE_UNVERIFIED.set(false);
  app::reset_active_chat_state();
  // The page is chosen before the screen changes, so the Settings tab already finds it when it is
  // shown.
  settings::SETTINGS_PAGE.set(std::string(settings::kBirthdaySettingsPage));
  screen.set(AppScreen{app::screens::Home{app::HomeTab::Settings}});
}

}  // namespace tavik::app_background
