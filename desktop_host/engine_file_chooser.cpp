/*
 * Answers the engine's request for files with the host's open panel and hands the chosen paths
 * back to that request. The signal handler copies the request's settings into the panel, and a
 * callback later either selects the files or cancels. The handler's data lives as long as the
 * signal connection, whose destroy notify deletes it.
 */
#include "desktop_host/engine_file_chooser.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "desktop_host/file_dialog_request.h"
#include "desktop_host/open_panel.h"

namespace tavik::desktop_host {

namespace {

struct ChooserWatch {
  std::optional<std::filesystem::path> test_answer;
};

gboolean run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer data) {
  const auto* watch = static_cast<const ChooserWatch*>(data);
  OpenPanel panel;
  panel.multiple = webkit_file_chooser_request_get_select_multiple(request);
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
    std::vector<std::string> types;
    if (const gchar* const* listed = webkit_file_chooser_request_get_mime_types(request)) {
      for (const gchar* const* type = listed; *type != nullptr; ++type) types.emplace_back(*type);
    }
    gtk_file_filter_set_name(filter, engine_filter_name(types).c_str());
    panel.filter = filter;
  }
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // The topmost ancestor of a view outside any window is not a window, so the panel then gets no
  // parent.
  GtkWindow* parent = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
  // The callback holds its own reference, so the request stays valid if the answer comes after
  // this handler has returned.
  show_open_panel(parent, panel, watch->test_answer,
                  [request = std::shared_ptr<WebKitFileChooserRequest>(
                       WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request)), g_object_unref)](
                      std::vector<std::filesystem::path> chosen) {
                    if (chosen.empty()) {
                      webkit_file_chooser_request_cancel(request.get());
                      return;
                    }
                    std::vector<std::string> paths;
                    for (const auto& path : chosen) paths.push_back(path.string());
                    // These pointers borrow from `paths`, which is filled completely first because
                    // growing it could move the strings; the engine expects a null at the end.
                    std::vector<const gchar*> list;
                    for (const auto& path : paths) list.push_back(path.c_str());
                    list.push_back(nullptr);
                    webkit_file_chooser_request_select_files(request.get(), list.data());
                  });
  // TRUE tells the engine the request is handled, so its default chooser does not run.
  return TRUE;
}

}  // namespace

std::string engine_filter_name(const std::vector<std::string>& accept_types) {
  std::string accept;
  // Joins the types with commas: "image/png" and ".jpg" become "image/png,.jpg".
  for (const std::string& type : accept_types) accept += (accept.empty() ? "" : ",") + type;
  FileFilter named = accept_filter(accept);
  return named.name.empty() ? accept : named.name;
}

void answer_engine_file_choosers(WebKitWebView* view, std::optional<std::filesystem::path> test_answer) {
  g_signal_connect_data(
      view, "run-file-chooser", G_CALLBACK(run_file_chooser), new ChooserWatch{std::move(test_answer)},
      [](gpointer data, GClosure*) { delete static_cast<ChooserWatch*>(data); }, GConnectFlags(0));
}

}  // namespace tavik::desktop_host
