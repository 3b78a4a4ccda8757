#pragma once
// Feeds the web view's native drag and drop into the window's drag state:
// the files a drag carries (once the view has their URI list), where it
// moves, its drop and its leave. The view's own handling goes on as before,
// so the page still gets its DOM drag events.

#include <gtk/gtk.h>

#include "desktop_host/file_grants.h"
#include "desktop_host/native_drag.h"

namespace tavik::desktop_host {

// `state` and `grants` must outlive the view. Dragged files are granted to
// the page's forms as well.
void watch_native_drags(GtkWidget* view, NativeDragState& state, FileGrants& grants);

}  // namespace tavik::desktop_host
