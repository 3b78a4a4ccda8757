/*
 * Turns four GTK drag signals into NativeDragState events. The file list arrives only with
 * drag-data-received, which grants the files, records an Enter and remembers them with their drag;
 * a later drop looks them up by that drag. The signals share one DragWatch, which the view owns.
 */
#include "desktop_host/native_drag_signals.h"
#include "veltra/gobject_ptr.h"

#include <string>
#include <vector>

namespace tavik::desktop_host {

namespace {

// The state and grants are borrowed references; the drag context and the path list belong to the
// watch.
struct DragWatch {
  NativeDragState& state;
  FileGrants& grants;
  // The drag whose files were seen last, held so that its address is not
  // taken by a later drag.
  veltra::GObjectPtr<GdkDragContext> context;
  std::vector<std::string> paths;

  void record(NativeDragEvent::Kind kind, double x, double y, std::vector<std::string> files = {}) {
    record_native_drag(state, NativeDragEvent{kind, std::move(files), x, y});
  }

  std::vector<std::string> files_of(GdkDragContext* drag) const {
    // Another drag than the remembered one gets an empty list, so its drop does not inherit files
    // from an earlier drag.
    return drag == context.get() ? paths : std::vector<std::string>{};
  }
};

std::vector<std::string> local_paths(GtkSelectionData* data) {
  std::vector<std::string> out;
  veltra::GStrvPtr uris(gtk_selection_data_get_uris(data));
  if (uris == nullptr) return out;
  for (gchar** uri = uris.get(); *uri != nullptr; ++uri) {
    veltra::GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
    if (path == nullptr) continue;  // not a local file
    out.emplace_back(path.get());
  }
  return out;
}

gboolean on_motion(GtkWidget*, GdkDragContext*, gint x, gint y, guint, gpointer data) {
  static_cast<DragWatch*>(data)->record(NativeDragEvent::Kind::Over, x, y);
  // FALSE lets the view's own handler run after this one.
  return FALSE;
}

void on_data(GtkWidget*, GdkDragContext* drag, gint x, gint y, GtkSelectionData* selection, guint, guint,
             gpointer data) {
  auto* watch = static_cast<DragWatch*>(data);
  std::vector<std::string> paths = local_paths(selection);
  // A drag of text or web links has no local paths; it records no Enter and leaves the remembered
  // drag as it was.
  if (paths.empty()) return;
  // The same drag can deliver its data more than once; a new reference is taken only when the drag
  // changes.
  if (watch->context.get() != drag) watch->context = veltra::retain(drag);
  watch->paths = paths;
  for (const std::string& path : paths) watch->grants.grant(path);
  // The list is moved only here, after the watch has its copy and the grants are made.
  watch->record(NativeDragEvent::Kind::Enter, x, y, std::move(paths));
}

gboolean on_drop(GtkWidget*, GdkDragContext* drag, gint x, gint y, guint, gpointer data) {
  auto* watch = static_cast<DragWatch*>(data);
  watch->record(NativeDragEvent::Kind::Drop, x, y, watch->files_of(drag));
  return FALSE;
}

// GTK also sends drag-leave just before a drop, so the remembered drag and files must stay here
// for on_drop. The signal has no position, hence the zeros.
void on_leave(GtkWidget*, GdkDragContext*, guint, gpointer data) {
  static_cast<DragWatch*>(data)->record(NativeDragEvent::Kind::Leave, 0, 0);
}

}  // namespace

void watch_native_drags(GtkWidget* view, NativeDragState& state, FileGrants& grants) {
  // Freed by the view's data destructor below; the handlers get it as a plain pointer and must not
  // delete it.
  auto* watch = new DragWatch{state, grants, nullptr, {}};
  // The watch goes with the view.
  g_object_set_data_full(G_OBJECT(view), "tavik-native-drag", watch,
                         [](gpointer data) { delete static_cast<DragWatch*>(data); });
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), watch);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), watch);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), watch);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), watch);
}

}  // namespace tavik::desktop_host
