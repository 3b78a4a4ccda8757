// The floor of our stack, for the start-up measurement (bench_startup.py):
// a GTK 3 window of the program's size with one WebKit web view that loads
// one small static page from a custom scheme, built hidden and shown when the
// page posts its message, as the program's host does. Nothing else: no
// store, no component tree, no single-instance check. The page's element
// with id "first-screen" is what the probe waits for.
//
// It paints as the program paints on this machine (desktop_host/paint_mode.h:
// without a GPU on the CPU and without compositing), so that the floor is
// like for like; with --paint=engine it leaves both to the engine, as a web
// view of its own would.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "desktop_host/paint_mode.h"

namespace {

constexpr const char* kPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Bare</title></head>"
    "<body style=\"margin: 0; background: #1E1F22;\">"
    "<div id=\"first-screen\" style=\"position: fixed; inset: 0; display: flex; align-items: center; "
    "justify-content: center; color: #F2F3F5; font-family: -apple-system, 'Segoe UI', Roboto, "
    "sans-serif; font-size: 20px; font-weight: 600;\">Bare window</div>"
    "<script>window.webkit.messageHandlers.ready.postMessage('initialize');</script>"
    "</body></html>";

void serve_page(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* body =
      g_memory_input_stream_new_from_data(kPage, static_cast<gssize>(std::strlen(kPage)), nullptr);
  webkit_uri_scheme_request_finish(request, body, static_cast<gint64>(std::strlen(kPage)), "text/html");
  g_object_unref(body);
}

}  // namespace

int main(int argc, char** argv) {
  const bool engine_paint = argc > 1 && std::strcmp(argv[1], "--paint=engine") == 0;
  // Before GTK starts a thread: the choice sets the web processes' environment.
  const tavik::desktop_host::PaintMode mode =
      engine_paint ? tavik::desktop_host::PaintMode{} : tavik::desktop_host::choose_paint_mode();
  if (!gtk_init_check(&argc, &argv)) return 1;

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  gtk_window_set_default_size(GTK_WINDOW(window), 430, 920);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", serve_page, nullptr, nullptr);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-received::ready",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
                     gtk_widget_show(GTK_WIDGET(data));
                   }),
                   window);
  webkit_user_content_manager_register_script_message_handler(content, "ready");
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);
  if (mode.compositing != tavik::desktop_host::Compositing::EngineDefault) {
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        mode.compositing == tavik::desktop_host::Compositing::Always
            ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
            : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://page/");
  gtk_main();
  g_object_unref(context);
  return 0;
}
