#pragma once
// The two background tasks that bring Law Enforcement mode into a consistent
// state: one finishes a Law Enforcement sign-in that completed outside its
// screen (a round trip through the browser), one re-checks a mode that was on
// at the last quit and restarts its inspection. Neither shows a text. Main
// thread only.

#include "veltra/task.h"

namespace tavik::session_tasks {

// When "app.le.login_pending" is true and session_or_me_account_id names an
// account: awaits le_login; then, unless the pending flag was cleared
// meanwhile (leaving the mode clears it), stores it false and, when the
// sign-in succeeded, switches the mode on (a failure's text is dropped).
// Without an account the flag stays for a later run (the host runs this on
// every session change).
veltra::Task<void> complete_le_login_pending();

// When the mode is on: checks the inspector's access with le_login, unless
// the mode was left or another inspection begun meanwhile. Refused: the mode
// goes off, the saved target and the inspect data are cleared, and
// ui_flags::SIGN_IN_SCREEN_REQUEST is raised. Confirmed with a saved target:
// the inspection is started again on the service (le_inspect_start) and,
// when the target is still the same in all three texts, entered again, which
// reloads its data. A refused restart keeps the target without data.
veltra::Task<void> resume_le_session_on_boot();

}  // namespace tavik::session_tasks
