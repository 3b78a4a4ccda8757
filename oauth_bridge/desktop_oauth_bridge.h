#pragma once
// DesktopOAuthBridge: OAuth sign-in outside the application's web view. The
// sign-in flow calls app_open_oauth_macos with the provider's authorize URL
// and the application's URL scheme; the bridge opens the authorize page in
// the default browser (fire and forget). When the provider redirects to the
// scheme, the system opens that URL with this program (a second start hands
// it to the running one), and the host offers it to the bridge: a URL of the
// waiting session's scheme completes the session, and the bridge dispatches
// the window event "app:oauth-callback-url" with {"url": ...} into the page.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

extern "C" {
// Both texts NUL-terminated UTF-8; returns at once. Any thread.
void app_open_oauth_macos(const char* authorize_url, const char* callback_scheme);
}

namespace tavik::oauth_bridge {

// Shows a URL to the user (the default browser); an error carries the reason.
using UrlLauncher = std::function<std::expected<void, std::string>(const std::string& url)>;
// Replaces the launcher (tests drive the round without a browser); returns
// the previous one. An empty launcher restores the default browser.
UrlLauncher set_url_launcher(UrlLauncher launcher);

// Runs a script in the page of the application's active window; false when
// there is no window or web view. The host installs it; none: the page is
// unreachable.
using PageScriptRunner = std::function<bool(const std::string& script)>;
void set_page_script_runner(PageScriptRunner runner);

// A URL opened through the application (main thread). When a sign-in session
// waits for a URL of its callback scheme, this one completes it: it is
// delivered to the page at a later turn of the loop, and true is returned.
// Otherwise false, and the URL is for the opened-URLs handlers.
bool complete_sign_in_session(std::string_view url);

// The script that dispatches "app:oauth-callback-url" whose detail is
// {"url": url}; none when the detail cannot be built.
std::optional<std::string> oauth_callback_event_script(std::string_view url);

namespace testing {
// The scheme of the session started last; none before the first start.
std::optional<std::string> current_session_scheme();
// Forgets the current session.
void reset_session();
}  // namespace testing

}  // namespace tavik::oauth_bridge
