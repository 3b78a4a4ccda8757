#pragma once
// Requests to the accounts service are page scripts: the page's fetch makes
// them, the native side builds each script from a fixed text with its inputs
// JSON-quoted, evaluates it and decides what to store from its answer. Used
// by the session renewal, the sign-in flows and onboarding. Main thread only.

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

#include "veltra/task.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"

namespace tavik::accounts_api {

// Evaluates `script` in the page and awaits its returned value; an error
// when the script throws, the page is gone or no document is installed.
veltra::Task<veltra::EvalResult<nlohmann::json>> run_accounts_script(std::string script);

// The same, failed with "timed out" when the page has not answered within
// `limit`: a page that never answers does not hold its caller for ever.
veltra::Task<veltra::EvalResult<nlohmann::json>> run_accounts_script(std::string script,
                                                                     veltra::Millis limit);

// Tells the page that the signed-in state changed: dispatches the window
// event "app-auth-updated". Nothing is awaited and errors are ignored; no
// document installed: nothing happens.
void dispatch_auth_updated();

// The dispatch script itself.
std::string auth_updated_script();

}  // namespace tavik::accounts_api
