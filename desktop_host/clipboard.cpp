/*
 * Places text on GTK's clipboard from the main thread; when GTK offers no clipboard, the text is
 * dropped without an error.
 */
#include "desktop_host/clipboard.h"

#include <gtk/gtk.h>

#include "veltra/main_thread.h"

namespace tavik::desktop_host {

void GtkTextClipboard::set_text(const std::string& text) {
  veltra::assert_main_thread("GtkTextClipboard::set_text");
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (clipboard == nullptr) return;
  // The length is in bytes, not characters.
  gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
}

}  // namespace tavik::desktop_host
