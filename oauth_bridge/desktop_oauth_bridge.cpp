/*
 * Holds one sign-in session for the process, opens its authorize page in a browser and passes the
 * matching redirect URL back to the page as a window event. app_open_oauth_macos stores the
 * session and posts the launch; complete_sign_in_session matches a URL against the session and
 * posts the delivery. Session, launcher and script runner share one mutex, and the posted tasks
 * look up the launcher and the runner only when they run, so a replacement made in between takes
 * effect.
 */
#include "oauth_bridge/desktop_oauth_bridge.h"

#include <gio/gio.h>
#include <glib.h>

#include <mutex>

#include <nlohmann/json.hpp>

#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"

namespace tavik::oauth_bridge {

namespace {

auto bridge_log() { return veltra::log::logger("desktop_host"); }

std::expected<void, std::string> open_in_default_browser(const std::string& url) {
  veltra::GErrorPtr error;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, veltra::out(error))) return {};
  return std::unexpected(std::string(error != nullptr ? error->message : "no handler"));
}

struct Session {
  std::string authorize_url;
  std::string callback_scheme;
  bool completed = false;
};

// The one holder of the process: the session started last. A new start
// replaces it; the old one is not cancelled (the browser page stays open).
class SessionHolder {
 public:
  static SessionHolder& shared() {
    static SessionHolder holder;  // thread-safe one-time initialisation
    return holder;
  }

  void start(Session session) {
    std::lock_guard lock(mutex_);
    // The completed flag goes with the old session, so a new start waits for its own callback even
    // when the previous one was answered.
    current_ = std::move(session);
  }

  // Marks the session complete when `url` is of its callback scheme.
  bool complete_with(std::string_view url) {
    std::lock_guard lock(mutex_);
    // A completed session stays stored: its scheme can still be read, but a second URL is refused.
    if (!current_ || current_->completed) return false;
    const std::string& scheme = current_->callback_scheme;
    // The length test comes first because it keeps the index in range. With the scheme "a.b",
    // "A.B:x" has ':' at index 3 and matches whatever its case, while "a.bc:x" has 'c' there and
    // fails.
    if (url.size() <= scheme.size() || url[scheme.size()] != ':' ||
        g_ascii_strncasecmp(url.data(), scheme.data(), scheme.size()) != 0) {
      return false;
    }
    current_->completed = true;
    return true;
  }

  std::optional<std::string> scheme() {
    std::lock_guard lock(mutex_);
    if (!current_) return std::nullopt;
    return current_->callback_scheme;
  }

  void reset() {
    std::lock_guard lock(mutex_);
    current_.reset();
  }

  // Returns a copy, so the caller runs it without the lock; a launcher that used the holder while
  // the mutex was held would deadlock.
  UrlLauncher launcher() {
    std::lock_guard lock(mutex_);
    return launcher_ ? launcher_ : UrlLauncher(open_in_default_browser);
  }
  UrlLauncher set_launcher(UrlLauncher launcher) {
    std::lock_guard lock(mutex_);
    return std::exchange(launcher_, std::move(launcher));
  }
  PageScriptRunner runner() {
    std::lock_guard lock(mutex_);
    return runner_;
  }
  void set_runner(PageScriptRunner runner) {
    std::lock_guard lock(mutex_);
    runner_ = std::move(runner);
  }

 private:
  std::mutex mutex_;
  std::optional<Session> current_;
  UrlLauncher launcher_;
  PageScriptRunner runner_;
};

// Only a web page can be an authorize page: any other scheme would launch
// whatever handler the system has for it.
bool is_web_url(const std::string& text) {
  // Text that is no absolute URI ends here. "javascript:alert(1)" does parse as one, and is
  // refused by the scheme comparison below.
  if (!g_uri_is_valid(text.c_str(), G_URI_FLAGS_NONE, nullptr)) return false;
  veltra::GCharPtr scheme(g_uri_parse_scheme(text.c_str()));
  return scheme != nullptr &&
         (g_ascii_strcasecmp(scheme.get(), "https") == 0 || g_ascii_strcasecmp(scheme.get(), "http") == 0);
}

void deliver_to_page(const std::string& url) {
  auto script = oauth_callback_event_script(url);
  PageScriptRunner runner = SessionHolder::shared().runner();
  // The tests run left to right: an empty runner must not be called, since an empty std::function
  // throws. A failure is only logged, and the session stays completed.
  if (!script || !runner || !runner(*script)) {
    bridge_log()->error("[ChatOAuthMac] callback could not reach the active web view");
  }
}

}  // namespace

UrlLauncher set_url_launcher(UrlLauncher launcher) {
  return SessionHolder::shared().set_launcher(std::move(launcher));
}

void set_page_script_runner(PageScriptRunner runner) {
  SessionHolder::shared().set_runner(std::move(runner));
}

bool complete_sign_in_session(std::string_view url) {
  if (!SessionHolder::shared().complete_with(url)) return false;
  // The task owns a copy, because the viewed text may be gone by the time the loop runs it.
  veltra::post_to_main([url = std::string(url)] { deliver_to_page(url); });
  return true;
}

std::optional<std::string> oauth_callback_event_script(std::string_view url) {
  std::string detail;
  try {
    // ASCII-only JSON: a URL is no reason for a script to break.
    detail = nlohmann::json{{"url", url}}.dump(-1, ' ', true, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;  // not UTF-8
  }
  return "window.dispatchEvent(\n    new CustomEvent(\"app:oauth-callback-url\", { detail: " + detail +
         " })\n);";
}

namespace testing {
std::optional<std::string> current_session_scheme() { return SessionHolder::shared().scheme(); }
void reset_session() { SessionHolder::shared().reset(); }
}  // namespace testing

}  // namespace tavik::oauth_bridge

extern "C" void app_open_oauth_macos(const char* authorize_url, const char* callback_scheme) {
  using namespace tavik::oauth_bridge;
  std::string authorize = authorize_url != nullptr ? authorize_url : "";
  std::string scheme = callback_scheme != nullptr ? callback_scheme : "";
  // Checked before the session is stored, so a refused URL leaves an earlier waiting session in
  // place. A null pointer has become empty text and is refused here too.
  if (!is_web_url(authorize)) {
    bridge_log()->error("[ChatOAuthMac] invalid URL {}", authorize);
    return;
  }
  // Stored before the launch is posted, so the session is already waiting when the browser opens.
  SessionHolder::shared().start(Session{authorize, scheme});
  veltra::post_to_main([authorize] {
    if (auto opened = SessionHolder::shared().launcher()(authorize); !opened) {
      bridge_log()->error("[ChatOAuthMac] error: {}", opened.error());
    }
  });
}
