#include "desktop_host/host_instance.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "desktop_host/assets.h"
#include "desktop_host/browser.h"
#include "desktop_host/downloads.h"
#include "desktop_host/engine_file_chooser.h"
#include "desktop_host/file_dialog.h"
#include "desktop_host/geolocation.h"
#include "desktop_host/host_log.h"
#include "desktop_host/index_page.h"
#include "desktop_host/microphone_capture.h"
#include "desktop_host/native_drag_signals.h"
#include "desktop_host/open_panel.h"
#include "desktop_host/own_page_guard.h"
#include "desktop_host/page_glue.h"
#include "desktop_host/page_scripts.h"
#include "desktop_host/scheme_bridge.h"
#include "veltra/fatal.h"
#include "veltra/gobject_ptr.h"
#include "veltra/page_life.h"

namespace tavik::desktop_host {

namespace {

constexpr const char* kStartUrl = "veltra://index.html/";
// The WebDriver browserName of the program.
constexpr const char* kApplicationName = "tavik-chat";

void open_link_externally(const std::string& url) {
  if (auto opened = open_in_default_browser(url); !opened)
    host_log()->debug("link not opened: {}", opened.error());
}

void allow_test_certificate(WebKitWebContext* context, const Config& config) {
  if (!config.test_certificate_file) return;
  GError* error = nullptr;
  auto certificate =
      veltra::adopt(g_tls_certificate_new_from_file(config.test_certificate_file->c_str(), &error));
  if (!certificate) {
    host_log()->error("the test certificate {} is not usable: {}", config.test_certificate_file->string(),
                      error ? error->message : "unknown error");
    g_clear_error(&error);
    return;
  }
  for (const std::string& host : config.test_certificate_hosts) {
    webkit_web_context_allow_tls_certificate_for_host(context, certificate.get(), host.c_str());
  }
}

// Starts removing the engine's data of `types` for every site; the
// manager outlives the request, and nothing of the window is touched when
// it ends.
void clear_engine_data(WebKitWebContext* context, WebKitWebsiteDataTypes types) {
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
  webkit_website_data_manager_clear(
      data, types, 0, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error)) {
          host_log()->warn("cannot clear the web engine's data: {}", error ? error->message : "unknown");
          g_clear_error(&error);
          return;
        }
        host_log()->info("the web engine's data is cleared");
      },
      nullptr);
}

}  // namespace

HostInstance::HostInstance(WindowOwner& owner, WindowId id, const Config& config,
                           std::unique_ptr<WindowRoot> root)
    : owner_(owner),
      id_(id),
      services_([this](const std::string& script, std::function<void(const std::string&)> on_failure) {
        // A page that is loading again has no runtime to answer a query yet,
        // and any page it has would be closed at its "initialize".
        if (page_loading_again_) {
          on_failure("the page is loading again");
          return;
        }
        evaluate(script, std::move(on_failure));
      }),
      root_(std::move(root)),
      edits_(
          [this](const std::string& script, std::function<void(const std::string&)> on_failure) {
            evaluate(script, std::move(on_failure));
          },
          [&owner, id] { owner.post_poll(id); }),
      schemes_(config.async_scheme_handlers),
      navigation_(config.navigation, config.other_scheme_hook, open_link_externally),
      automation_(config.automation),
      test_chooser_(test_chooser_answer_file(config.automation)),
      ipc_token_(new_ipc_token()),
      visible_when_initialized_(config.window_settings.visible) {
  root_->set_wake([&owner, id] { owner.post_poll(id); });

  protocol_.resources = resource_folder();
  auto scripts = load_page_scripts(protocol_.resources);
  if (!scripts) veltra::fatal("the page runtime is missing: " + scripts.error());
  IndexPageParams page;
  page.index_page_override = config.index_page_override;
  page.extra_head_markup = config.extra_head_markup;
  page.mount_element_id = config.mount_element_id;
  page.headless = true;  // the window is built hidden
  protocol_.index_page = build_index_page(*scripts, page);
  protocol_.page_token = ipc_token_;
  protocol_.events = root_.get();
  protocol_.answered_edits = this;
  protocol_.event_bindings = services_.event_bindings();
  protocol_.file_grants = services_.shared_files();

  const WindowSettings& settings = config.window_settings;
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window_ == nullptr) veltra::fatal("cannot create the window");
  gtk_window_set_title(GTK_WINDOW(window_), settings.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), static_cast<int>(std::lround(settings.width)),
                              static_cast<int>(std::lround(settings.height)));
  gtk_window_set_resizable(GTK_WINDOW(window_), settings.resizable);
  build_web_view(config);
  protocol_.file_dialog = [this](nlohmann::json request, Responder respond) {
    run_file_dialog(window_ != nullptr ? GTK_WINDOW(window_) : nullptr, request, std::move(respond),
                    test_chooser_);
  };
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));

  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                     auto* instance = static_cast<HostInstance*>(data);
                     instance->owner_.close_requested(instance->id_);
                     return TRUE;  // the owner closes or hides the window itself
                   }),
                   this);
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* instance = static_cast<HostInstance*>(data);
                     // Destroyed from outside (the automation session ended, say).
                     if (instance->window_ != nullptr) {
                       instance->window_ = nullptr;
                       instance->view_ = nullptr;
                       instance->owner_.window_gone(instance->id_);
                     }
                   }),
                   this);
  webkit_web_view_load_uri(view_, kStartUrl);
}

HostInstance::~HostInstance() {
  key_order_.reset();
  cache_sweep_.reset();
  first_screen_.reset();
  protocol_.events = nullptr;
  protocol_.answered_edits = nullptr;
  if (window_ != nullptr) {
    GtkWidget* window = std::exchange(window_, nullptr);
    view_ = nullptr;
    gtk_widget_destroy(window);
  }
  context_.reset();
}

void HostInstance::build_web_view(const Config& config) {
  if (config.web_data_folder) {
    std::string base = config.web_data_folder->string();
    auto data = veltra::adopt(webkit_website_data_manager_new(
        "base-data-directory", base.c_str(), "base-cache-directory", (base + "/cache").c_str(), nullptr));
    context_ = veltra::adopt(webkit_web_context_new_with_website_data_manager(data.get()));
  } else {
    context_ = veltra::adopt(webkit_web_context_new());
  }
  // One page that never navigates, whose media are copied into its own
  // storage and shown from there: the engine's caches would only hold
  // second copies. With the browser's model the web process keeps every
  // picture a left screen showed (its bytes and its decoded pixels) and the
  // network process an HTTP cache beside the page's own; this model drops
  // what no element shows any more and keeps no HTTP cache.
  webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  webkit_web_context_register_uri_scheme(
      context_.get(), "veltra",
      [](WebKitURISchemeRequest* request, gpointer data) {
        static_cast<HostInstance*>(data)->handle_scheme_request(request);
      },
      this, nullptr);
  allow_test_certificate(context_.get(), config);
  save_downloads_to_folder(context_.get());
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
  webkit_security_manager_register_uri_scheme_as_secure(security, "veltra");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "veltra");
  for (auto& [scheme, handler] : schemes_) {
    handler = own_page_only(std::move(handler), ipc_token_);
    webkit_web_context_register_uri_scheme(
        context_.get(), scheme.c_str(),
        [](WebKitURISchemeRequest* request, gpointer data) {
          const auto& handler = *static_cast<SchemeHandler*>(data);
          handler(read_scheme_request(request), scheme_responder(request));
        },
        &handler, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  }

  auto content = veltra::adopt(webkit_user_content_manager_new());
  g_signal_connect(content.get(), "script-message-received::ipc",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
                     JSCValue* value = webkit_javascript_result_get_js_value(result);
                     if (!jsc_value_is_string(value)) return;
                     veltra::GCharPtr text(jsc_value_to_string(value));
                     static_cast<HostInstance*>(data)->handle_posted_text(text.get());
                   }),
                   this);
  webkit_user_content_manager_register_script_message_handler(content.get(), "ipc");
  auto add_script = [content = content.get()](const std::string& source) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  };
  add_script(ipc_bridge_script(ipc_token_));
  add_input_report(content.get());
  if (config.suppress_context_menu) add_script(std::string(kContextMenuSuppression));
  if (config.automation && config.compositing == Compositing::Never)
    add_script(std::string(kStillPageRepaint));

  auto settings = veltra::adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), TRUE);
  webkit_settings_set_media_playback_requires_user_gesture(settings.get(), FALSE);
  webkit_settings_set_enable_developer_extras(settings.get(), !config.suppress_context_menu);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
  // A wheel notch or an arrow key moves a list at once rather than in an
  // animated step: a step that comes while the last one is still animating
  // starts from where that one had got to, so a fast wheel over a page with
  // work at each frame (a chat landing older rows) moves it less than the
  // wheel turned.
  webkit_settings_set_enable_smooth_scrolling(settings.get(), FALSE);
  enable_microphone_capture(settings.get(), config.automation);
  if (config.compositing != Compositing::EngineDefault) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                     config.compositing == Compositing::Always
                                                         ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                                         : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  if (config.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    g_signal_connect(context_.get(), "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, kApplicationName);
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(
                           session, "create-web-view",
                           G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) -> WebKitWebView* {
                             return static_cast<HostInstance*>(data)->view_;
                           }),
                           data);
                     }),
                     this);
  }

  view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager", content.get(), "settings",
      settings.get(), "is-controlled-by-automation", config.automation ? TRUE : FALSE, nullptr));
  if (view_ == nullptr) veltra::fatal("cannot create the web view");
  watch_native_drags(GTK_WIDGET(view_), services_.drag(), services_.files());
  key_order_ = std::make_unique<KeyOrderHold>(view_);
  answer_engine_file_choosers(view_, test_chooser_);
  answer_capture_permissions(view_);
  answer_geolocation(context_.get(), view_, config.test_position);
  cache_sweep_ = std::make_unique<EngineCacheSweep>(view_, [context = context_.get()] {
    clear_engine_data(context, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_DISK_CACHE |
                                                                   WEBKIT_WEBSITE_DATA_MEMORY_CACHE));
  });
  if (config.first_screen_shot) {
    first_screen_ = std::make_unique<FirstScreenShot>(view_, window_, *config.first_screen_shot,
                                                      [this] { owner_.window_gone(id_); });
  }
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
                     static_cast<HostInstance*>(data)->web_process_terminated(reason);
                   }),
                   this);
  g_signal_connect(view_, "load-changed",
                   G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
                     if (event != WEBKIT_LOAD_COMMITTED) return;
                     const char* uri = webkit_web_view_get_uri(view);
                     static_cast<HostInstance*>(data)->page_committed(uri != nullptr ? uri : "");
                   }),
                   this);
  // A page's window.open() asks for a view here: none is made, and the
  // address goes where a link meant for a new window goes.
  g_signal_connect(
      view_, "create",
      G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer data) -> GtkWidget* {
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        static_cast<HostInstance*>(data)->navigation_.open_new_window(uri != nullptr ? uri : "");
        return nullptr;
      }),
      this);
  g_signal_connect(view_, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer data) -> gboolean {
                     return static_cast<HostInstance*>(data)->decide_policy(decision, type);
                   }),
                   this);
  if (config.automation) {
    // A WebDriver session ends by closing its browsing context. (Page scripts
    // get no say: without automation, window.close() closes nothing.)
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                       auto* instance = static_cast<HostInstance*>(data);
                       instance->owner_.window_gone(instance->id_);
                     }),
                     this);
  }
}

bool HostInstance::decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // The page saves a file through an anchor on one of its object URLs:
      // a download, never a page to show.
      if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
          is_page_download(uri != nullptr ? uri : "")) {
        webkit_policy_decision_download(decision);
        return TRUE;
      }
      // Under WebDriver a reload stands in for the host's own reload after
      // the web process ended; a user's program never reloads its page.
      if (automation_ &&
          webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_RELOAD) {
        navigation_.allow_page_reload();
      }
      // The host opens no second window: a link meant for one goes to the browser.
      if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        navigation_.open_new_window(uri != nullptr ? uri : "");
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      if (navigation_.allow_navigation(uri != nullptr ? uri : "")) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
      // Frames may show allowed pages; the window itself keeps its page.
      const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
      if (NavigationFilter::main_frame_may_show(uri != nullptr ? uri : "")) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void HostInstance::hide() {
  if (window_ != nullptr) gtk_widget_hide(window_);
}

bool HostInstance::run_page_script(const std::string& script) {
  if (view_ == nullptr) return false;
  evaluate(script, [](const std::string& error) { host_log()->warn("page script failed: {}", error); });
  return true;
}

bool HostInstance::in_front() const {
  return window_ != nullptr && gtk_window_is_active(GTK_WINDOW(window_)) &&
         gtk_window_has_toplevel_focus(GTK_WINDOW(window_));
}

void HostInstance::clear_website_data() {
  if (!context_) return;
  clear_engine_data(context_.get(), WEBKIT_WEBSITE_DATA_ALL);
  if (cache_sweep_) cache_sweep_->start();
}

void HostInstance::show() {
  if (window_ != nullptr) gtk_window_present(GTK_WINDOW(window_));
}

void HostInstance::initialize_page() {
  // A disk cache left by an earlier run goes, once the engine is up (asked
  // before the web view had started, the clear keeps the automation session
  // from starting).
  if (!disk_cache_cleared_ && context_) {
    disk_cache_cleared_ = true;
    clear_engine_data(context_.get(), WEBKIT_WEBSITE_DATA_DISK_CACHE);
  }
  page_loading_again_ = false;
  services_.page_started();
  edits_.initialize(*root_);
  // After a crash of the web process the new page lacks what scripts had
  // put into the old one: their owners put it back now.
  veltra::note_page_started();
  if (visible_when_initialized_) show();
  if (first_screen_) first_screen_->start();
  owner_.post_poll(id_);
}

void HostInstance::deliver_query_result(const QueryResult& result) { services_.queries().deliver(result); }

void HostInstance::web_process_terminated(WebKitWebProcessTerminationReason reason) {
  // The reason tells a crash from the engine's memory limit in a report.
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "it crashed"
                    : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                        ? "it went over the engine's memory limit"
                        : "the program ended it";
  host_log()->error("the web process of the page ended ({}); reloading the page", why);
  page_loading_again_ = true;
  services_.page_lost();
  if (cache_sweep_) cache_sweep_->page_lost();
  edits_.page_lost();
  // The new page starts over with "initialize".
  navigation_.allow_page_reload();
  if (view_ != nullptr) webkit_web_view_reload(view_);
}

void HostInstance::page_committed(std::string_view uri) {
  if (NavigationFilter::main_frame_may_show(uri)) return;
  // about:, data: and blob: pages reach the main frame without a response to
  // refuse, and the policy callback cannot tell frames apart: put the page back.
  host_log()->warn("the window's page was replaced by {}; loading the page again",
                   uri.substr(0, std::min<std::size_t>(uri.size(), 64)));
  page_loading_again_ = true;
  services_.page_lost();
  edits_.page_lost();
  navigation_.allow_page_reload();
  if (view_ != nullptr) webkit_web_view_load_uri(view_, kStartUrl);
}

void HostInstance::handle_scheme_request(WebKitURISchemeRequest* request) {
  handle_page_request(protocol_, read_scheme_request(request), scheme_responder(request));
}

void HostInstance::handle_posted_text(std::string_view text) {
  auto payload = strip_ipc_token(text, ipc_token_);
  if (!payload) return;  // not from our page's own script
  if (auto message = parse_ipc_message(*payload)) owner_.post_ipc(id_, std::move(*message));
}

void HostInstance::evaluate(const std::string& script, std::function<void(const std::string&)> on_failure) {
  if (view_ == nullptr) {
    on_failure("the web view is gone");
    return;
  }
  auto* callback = new std::function<void(const std::string&)>(std::move(on_failure));
  webkit_web_view_evaluate_javascript(
      view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(const std::string&)>> on_failure(
            static_cast<std::function<void(const std::string&)>*>(data));
        veltra::GErrorPtr error;
        // The script's value is not used; dropping it frees it.
        veltra::adopt(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, veltra::out(error)));
        if (error != nullptr) (*on_failure)(error->message);
      },
      callback);
}

}  // namespace tavik::desktop_host
