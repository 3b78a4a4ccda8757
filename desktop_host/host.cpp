#include "desktop_host/host.h"

#include <glib.h>

#include <map>
#include <memory>
#include <optional>

#include "desktop_host/browser.h"
#include "desktop_host/clipboard.h"
#include "desktop_host/host_instance.h"
#include "desktop_host/ipc_dispatch.h"
#include "desktop_host/network_monitor.h"
#include "desktop_host/notifications.h"
#include "desktop_host/open_panel.h"
#include "desktop_host/recent_files.h"
#include "desktop_host/vcard_address_book.h"
#include "desktop_host/voice_recorder.h"
#include "oauth_bridge/desktop_oauth_bridge.h"
#include "veltra/address_book.h"
#include "veltra/main_thread.h"
#include "veltra/network_monitor.h"
#include "veltra/notifier.h"
#include "veltra/spawn.h"
#include "veltra/url_opener.h"
#include "veltra/voice_recorder.h"
#include "veltra/web_engine_data.h"

namespace tavik::desktop_host {

namespace {

// The loop's state: the table of windows and how the loop ends. Work posted
// to the loop holds it weakly: what is still queued when the loop has ended
// finds it gone.
class HostApp final : public WindowOwner,
                      public veltra::WebEngineData,
                      public std::enable_shared_from_this<HostApp> {
 public:
  explicit HostApp(const Config& config)
      : quit_when_no_window_(config.quit_when_no_window), close_(config.close_request_action) {}

  void start(const Config& config, RootFactory& make_root) {
    // The desktop's services come first: the root may use them as it starts.
    notifications_.emplace(libnotify_sink(), [weak = weak_from_this()] {
      auto app = weak.lock();
      HostInstance* window = app ? app->first_window() : nullptr;
      return window != nullptr && window->in_front();
    });
    notifier_installation_.emplace(*notifications_);
    browser_installation_.emplace(browser_);
    clipboard_installation_.emplace(clipboard_);
    address_book_.emplace(
        [weak = weak_from_this()]() -> GtkWindow* {
          auto app = weak.lock();
          HostInstance* window = app ? app->first_window() : nullptr;
          return window != nullptr ? window->gtk_window() : nullptr;
        },
        test_chooser_answer_file(config.automation));
    address_book_installation_.emplace(*address_book_);
    voice_recorder_.emplace(voice_source_for(config.automation));
    voice_recorder_installation_.emplace(*voice_recorder_);
    engine_data_installation_.emplace(*this);
    network_installation_.emplace(network_);
    WindowId id = next_id_++;
    instances_.emplace(id, std::make_unique<HostInstance>(*this, id, config, make_root()));
    // The sign-in bridge's callback asks for the window.
    oauth_bridge::set_page_script_runner([weak = weak_from_this()](const std::string& script) {
      auto app = weak.lock();
      HostInstance* window = app ? app->first_window() : nullptr;
      return window != nullptr && window->run_page_script(script);
    });
  }

  int run() {
    loop_ = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop_);
    g_main_loop_unref(loop_);
    loop_ = nullptr;
    return exit_code_;
  }

  void post_poll(WindowId id) override {
    veltra::post_to_main([weak = weak_from_this(), id] {
      auto app = weak.lock();
      if (!app) return;
      if (auto* instance = app->find(id)) instance->render();
    });
  }

  void post_ipc(WindowId id, IpcMessage message) override {
    // An acknowledgement or a script's answer goes in at once: a realtime
    // frame's handling then starts on the loop's next turn, not the one after.
    // Only while none of the page's messages waits on the loop, so that they
    // keep their order.
    if (posted_ipc_ == 0 && dispatches_on_arrival(message)) {
      dispatch_ipc_message(message, find(id), open_in_default_browser);
      return;
    }
    ++posted_ipc_;
    veltra::post_to_main([weak = weak_from_this(), id, message = std::move(message)] {
      auto app = weak.lock();
      if (!app) return;
      --app->posted_ipc_;
      dispatch_ipc_message(message, app->find(id), open_in_default_browser);
    });
  }

  void clear_all() override {
    for (auto& [id, instance] : instances_) instance->clear_website_data();
    // The file choosers' picks, listed by the desktop.
    forget_own_recent_files();
  }

  void close_requested(WindowId id) override {
    HostInstance* instance = find(id);
    if (instance == nullptr) return;
    if (close_ == CloseRequestAction::Hide) {
      instance->hide();
      return;
    }
    window_gone(id);
  }

  void window_gone(WindowId id) override {
    auto it = instances_.find(id);
    if (it == instances_.end()) return;
    std::unique_ptr<HostInstance> instance = std::move(it->second);
    instances_.erase(it);
    const bool last = quit_when_no_window_ && instances_.empty();
    // The program ends with its last window: what is still running ends
    // first, so that no HTTP completion or timer resumes a task against the
    // window's tree and services as they go.
    if (last) veltra::end_all_tasks();
    instance.reset();  // closes the window and its web view
    if (last) exit(0);
  }

 private:
  HostInstance* first_window() { return instances_.empty() ? nullptr : instances_.begin()->second.get(); }

  HostInstance* find(WindowId id) {
    auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : it->second.get();
  }

  void exit(int code) {
    exit_code_ = code;
    if (loop_ != nullptr) g_main_loop_quit(loop_);
  }

  std::optional<DesktopNotifications> notifications_;
  std::optional<veltra::NotifierInstallation> notifier_installation_;
  DefaultBrowser browser_;
  std::optional<veltra::UrlOpenerInstallation> browser_installation_;
  GtkTextClipboard clipboard_;
  std::optional<veltra::ClipboardInstallation> clipboard_installation_;
  std::optional<VcardAddressBook> address_book_;
  std::optional<veltra::AddressBookInstallation> address_book_installation_;
  std::optional<GstVoiceRecorder> voice_recorder_;
  std::optional<veltra::VoiceRecorderInstallation> voice_recorder_installation_;
  std::optional<veltra::WebEngineDataInstallation> engine_data_installation_;
  GioNetworkMonitor network_;
  std::optional<veltra::NetworkMonitorInstallation> network_installation_;
  const bool quit_when_no_window_;
  const CloseRequestAction close_;
  std::map<WindowId, std::unique_ptr<HostInstance>> instances_;
  WindowId next_id_ = 1;
  int posted_ipc_ = 0;  // page messages posted to the loop and not yet dispatched
  GMainLoop* loop_ = nullptr;
  int exit_code_ = 0;
};

}  // namespace

int run_host(RootFactory make_root, Config config) {
  veltra::assert_main_thread("run_host");
  auto app = std::make_shared<HostApp>(config);
  // The loop's first turn builds the window, as the loop's start event does.
  veltra::post_to_main([&] { app->start(config, make_root); });
  const int code = app->run();
  // What is still running (HTTP exchanges in flight, detached tasks) ends
  // here, while the windows' services and the store are still there: none
  // of it resumes after what it would touch is gone.
  veltra::end_all_tasks();
  return code;
}

}  // namespace tavik::desktop_host
