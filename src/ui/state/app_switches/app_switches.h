#pragma once
// The application switches: self-notes in the Home feed, the Outgoing tab,
// and findability by e-mail and by username. Each mirrors one BoolValue key;
// an absent or unreadable key reads as the default. The sign-out reset
// brings them back to their stored values or defaults. Main thread only.

#include <functional>

#include "client_store/stored_signal.h"
#include "veltra/task.h"

namespace tavik::app_switches {

bool init_show_self_notes_signal();    // app.home.show_self_notes, default on
bool init_ocd_outgoing_tab_signal();   // app.home.ocd_outgoing_tab, default off
bool init_discover_email_signal();     // app.discover.email, default off
bool init_discover_username_signal();  // app.discover.username, default off

void store_show_self_notes(const bool& value);
void store_ocd_outgoing_tab(const bool& value);
void set_discover_email(const bool& value);
void set_discover_username(const bool& value);

inline app_client_store::StoredSignal<bool> SHOW_SELF_NOTES{init_show_self_notes_signal,
                                                            store_show_self_notes};
inline app_client_store::StoredSignal<bool> OCD_OUTGOING_TAB{init_ocd_outgoing_tab_signal,
                                                             store_ocd_outgoing_tab};
inline app_client_store::StoredSignal<bool> DISCOVER_EMAIL{init_discover_email_signal, set_discover_email};
inline app_client_store::StoredSignal<bool> DISCOVER_USERNAME{init_discover_username_signal,
                                                              set_discover_username};

// The home settings' two switch rows. In Law Enforcement mode each shows
// "You can't do this in law enforcement mode" and changes nothing; else it
// inverts its switch. Neither is pushed to the server.
void toggle_ocd_outgoing_tab();
void toggle_show_self_notes();

// The one way to change username findability: the switch changes at once,
// the user-state push is scheduled, and push_allow_username_search starts
// without being awaited.
void set_username_discoverability(bool value);

// POST /v1/me/allow-username-search; skipped while inspecting in Law
// Enforcement mode. A failure is dropped: the next user-state push carries
// the value again.
veltra::Task<void> push_allow_username_search(bool value);

// The user-state push as these switches (and the shell's contact routes)
// reach it; the wiring root installs it. Empty: nothing is pushed.
void install_user_state_push(std::function<void()> schedule_user_state_push);
void schedule_user_state_push();

}  // namespace tavik::app_switches
