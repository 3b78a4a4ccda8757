#pragma once
// One window of the host: the GTK window, its WebKit web view showing the
// index page, the page's URL scheme, its IPC handler, and the edit delivery
// of the window's component tree.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop_host/config.h"
#include "desktop_host/edits.h"
#include "desktop_host/engine_cache_sweep.h"
#include "desktop_host/first_screen_shot.h"
#include "desktop_host/ipc_dispatch.h"
#include "desktop_host/key_order_hold.h"
#include "desktop_host/navigation_filter.h"
#include "desktop_host/page_protocol.h"
#include "desktop_host/window_root.h"
#include "desktop_host/window_services.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

using WindowId = std::uint64_t;

// What a window asks of the loop that owns it (main thread).
class WindowOwner {
 public:
  virtual ~WindowOwner() = default;
  // A render step of the window, at a later turn of the loop.
  virtual void post_poll(WindowId id) = 0;
  // A message of the window's page: dispatched now when it only records what
  // the page reported (dispatches_on_arrival), else at a later turn of the loop.
  virtual void post_ipc(WindowId id, IpcMessage message) = 0;
  // The user asked to close the window.
  virtual void close_requested(WindowId id) = 0;
  // The window was destroyed from outside (or its automation session closed it).
  virtual void window_gone(WindowId id) = 0;
};

class HostInstance final : public IpcTarget, public AnsweredEdits {
 public:
  // Builds the window hidden, with its web view loading the index page.
  HostInstance(WindowOwner& owner, WindowId id, const Config& config, std::unique_ptr<WindowRoot> root);
  ~HostInstance() override;
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;

  // One step of the window's render loop.
  void render() { edits_.render(*root_); }
  void show();
  void hide();
  // Runs a script in the page without waiting for it; false without a web view.
  bool run_page_script(const std::string& script);
  // The window is the active window and has the keyboard focus.
  bool in_front() const;
  // Starts removing everything the web engine keeps for this window's
  // context (caches, cookies, storage, databases), then sweeps its caches
  // again once the loads still running have ended (engine_cache_sweep.h);
  // a failure is logged.
  void clear_website_data();
  // The window, as the parent of a dialog.
  GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }

  // IpcTarget
  void initialize_page() override;
  void accept_edit_ack(std::uint64_t batch_id) override { edits_.accept_ack(batch_id); }
  void deliver_query_result(const QueryResult& result) override;

  // AnsweredEdits
  void batch_applied(std::uint64_t batch_id) override { edits_.accept_ack(batch_id); }
  std::optional<EditBatch> batch_for_answer() override { return edits_.render_for_answer(*root_); }

 private:
  void build_web_view(const Config& config);
  void handle_scheme_request(WebKitURISchemeRequest* request);
  void handle_posted_text(std::string_view text);
  bool decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  void evaluate(const std::string& script, std::function<void(const std::string&)> on_failure);
  void web_process_terminated(WebKitWebProcessTerminationReason reason);
  // The main frame committed `uri`; anything but the page brings the page back.
  void page_committed(std::string_view uri);

  WindowOwner& owner_;
  const WindowId id_;
  // From the loss of the page until its successor's "initialize"; read by
  // the scripts of the services below.
  bool page_loading_again_ = false;
  // Before the tree: its components may still evaluate scripts as they go.
  WindowServices services_;
  std::unique_ptr<WindowRoot> root_;
  EditDelivery edits_;
  PageProtocol protocol_;
  std::vector<std::pair<std::string, SchemeHandler>> schemes_;
  NavigationFilter navigation_;
  const bool automation_;
  // Under WebDriver: the file whose answer every file chooser takes (open_panel.h).
  const std::optional<std::filesystem::path> test_chooser_;
  std::string ipc_token_;
  bool visible_when_initialized_;
  bool disk_cache_cleared_ = false;
  GtkWidget* window_ = nullptr;
  veltra::GObjectPtr<WebKitWebContext> context_;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<EngineCacheSweep> cache_sweep_;
  std::unique_ptr<FirstScreenShot> first_screen_;
  // A click waits for the keys typed before it (key_order_hold.h).
  std::unique_ptr<KeyOrderHold> key_order_;
};

}  // namespace tavik::desktop_host
