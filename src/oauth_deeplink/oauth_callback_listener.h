#pragma once
// The page side of the sign-in bridge's callback: a listener for the window
// event "app:oauth-callback-url" that forwards the URL over its script
// channel, and the task that copies each URL into the sign-in subsystem's
// pending value.

#include <string>
#include <string_view>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::oauth_deeplink {

// Installs itself once per page (window.__app_oauth_listener_installed).
extern const std::string_view kOAuthCallbackListenerScript;

// Runs the listener script and writes every non-empty text it sends into
// `pending_oauth_callback_url`; ends when the channel fails or sends a value
// that is not text.
veltra::Task<void> install_oauth_callback_listener(veltra::Signal<std::string> pending_oauth_callback_url);

}  // namespace tavik::oauth_deeplink
