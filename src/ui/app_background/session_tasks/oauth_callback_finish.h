#pragma once
// The end of a sign-in through the browser: the callback reader script (built
// by the background host with the callback URL and the accounts service's
// session URL, both JSON-quoted) runs in the page and sends one answer.
// Main thread only.

#include <string>

#include "veltra/task.h"

namespace tavik::session_tasks {

// Evaluates `reader_script` and waits for its first message. Landing the
// session or the pending sign-up from that answer is not wired yet: the
// answer is only logged ("session" log: whether it came, and its ok flag),
// so nothing is stored and the screen stays as it is. A script that fails
// or sends nothing ends the task quietly.
veltra::Task<void> finish_oauth_callback(std::string reader_script);

}  // namespace tavik::session_tasks
