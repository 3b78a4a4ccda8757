#pragma once
// The end of a sign-in through the browser: the callback reader script (built
// by the background host with the callback URL and the accounts service's
// session URL, both JSON-quoted) runs in the page and sends one answer, which
// lands here. Main thread only.

#include <string>

#include "veltra/task.h"

namespace tavik::session_tasks {

// Evaluates `reader_script`, waits for its first message and acts on it:
//   - the stored client state is consumed (read and removed) first, so a
//     callback lands at most once;
//   - a landing (a pending sign-up, or ok with a session) whose echoed state
//     is not the stored one is refused: "That sign-in wasn't started on this
//     device. Please sign in again." as the status line, nothing stored;
//   - a pending sign-up with a token and an address is stored;
//   - a session with an access token is stored with "Signed in.";
//   - a refusal shows its message as the status line.
// Every outcome tells the page ("app-auth-updated"). A script that fails,
// sends nothing or sends what does not decode changes nothing.
veltra::Task<void> finish_oauth_callback(std::string reader_script);

}  // namespace tavik::session_tasks
