#pragma once
// The background host's screen gates: effect bodies that move the screen
// when another part of the application asks for it. Each reads its request
// (subscribing) and writes the whole screen value. Main thread only.

#include "src/ui/state/app_screen/app_screen.h"
#include "veltra/vdom/signal.h"

namespace tavik::app_background {

// While an archive import is requested, holds the screen on that source's
// import screen: it reads the screen too, so every navigation elsewhere is
// turned back until the archive flow clears the request.
void archive_import_gate(veltra::Signal<app::AppScreen> screen);

// A raised sign-in request is lowered and shows SignIn, whatever was shown,
// and keeps it there while a session is still stored (the account whose Law
// Enforcement access was refused stays signed in), until a new sign-in lands.
void sign_in_request_gate(veltra::Signal<app::AppScreen> screen);

// A raised onboarding request shows Onboarding when an account is known and
// Law Enforcement mode is off. The flag stays raised: only its owner clears
// it, and the gate acts again only when the flag changes.
void onboarding_gate(veltra::Signal<app::AppScreen> screen);

// The server refused a message for an unverified age: the open chat is
// closed and Settings shows its Birthday page.
void open_birthday_settings_effect(veltra::Signal<app::AppScreen> screen);

}  // namespace tavik::app_background
