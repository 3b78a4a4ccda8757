#pragma once
// The end of a sign-in through the browser: the callback reader script (built
// by the background host with the callback URL and the accounts service's
// session URL, both JSON-quoted) runs in the page and sends one answer, which
// lands here. Main thread only.

#include <string>

#include "veltra/task.h"

namespace tavik::session_tasks {

// While a session is stored (one whose login PIN is owed included) does
// nothing at all: a callback never replaces a live session, and a refusal
// never disturbs one. Otherwise evaluates `reader_script`, waits for its
// first message and acts on it:
//   - a landing that finds a session stored by then is refused the same way;
//   - a landing whose echoed state is not the stored client state is
//     refused: "That sign-in wasn't started on this device. Please sign in
//     again." as the status line, nothing stored, and the stored state (of
//     a sign-in still in progress) kept;
//   - otherwise the state is used up, so a callback lands at most once;
//   - a pending sign-up with a token and an address is stored;
//   - a session with an access token is stored with "Signed in.";
//   - a refusal shows its message as the status line while signed out. It
//     changes no session and leaves the session epoch alone.
// Every outcome but one refused while signed in tells the page
// ("app-auth-updated"). A script that fails, sends nothing or sends what
// does not decode changes nothing.
veltra::Task<void> finish_oauth_callback(std::string reader_script);

}  // namespace tavik::session_tasks
