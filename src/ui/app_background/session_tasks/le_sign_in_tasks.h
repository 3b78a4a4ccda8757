#pragma once
// The two background tasks that bring Law Enforcement mode into a consistent
// state: one finishes a Law Enforcement sign-in that completed outside its
// screen (a round trip through the browser), one re-checks a mode that was on
// at the last quit. Neither shows a text. Main thread only.

#include "veltra/task.h"

namespace tavik::session_tasks {

// When "app.le.login_pending" is true and session_or_me_account_id names an
// account: awaits le_login; then, unless the pending flag was cleared
// meanwhile (leaving the mode clears it), stores it false and, when the
// sign-in succeeded, switches the mode on (a failure's text is dropped). Without an account the flag stays
// for a later run (the host runs this on every session change).
veltra::Task<void> finish_pending_le_login();

// When the mode is on: signs in again with le_login. When that fails and
// nobody changed the mode or the inspection meanwhile, the mode goes off,
// the saved inspection and its data are cleared, and
// ui_flags::SIGN_IN_SCREEN_REQUEST is raised. The pending sign-in flag is
// left alone.
veltra::Task<void> resume_le_session_on_boot();

}  // namespace tavik::session_tasks
