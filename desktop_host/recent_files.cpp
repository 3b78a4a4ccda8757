/*
 * Finds the recently used entries that carry an application's name and removes them in a second
 * pass, working from copied URIs.
 */
#include "desktop_host/recent_files.h"

#include <string>
#include <vector>

#include "desktop_host/host_log.h"

namespace tavik::desktop_host {

std::size_t forget_recent_files_of(GtkRecentManager* manager, std::string_view application) {
  if (manager == nullptr || application.empty()) return 0;
  const std::string name(application);
  std::vector<std::string> ours;
  GList* items = gtk_recent_manager_get_items(manager);
  for (GList* item = items; item != nullptr; item = item->next) {
    auto* info = static_cast<GtkRecentInfo*>(item->data);
    // The URI belongs to `info`, which is released next, so it is copied. An entry that another
    // application registered too is also taken, and goes as a whole.
    if (gtk_recent_info_has_application(info, name.c_str())) ours.emplace_back(gtk_recent_info_get_uri(info));
    gtk_recent_info_unref(info);
  }
  g_list_free(items);
  std::size_t removed = 0;
  for (const std::string& uri : ours) {
    if (gtk_recent_manager_remove_item(manager, uri.c_str(), nullptr)) ++removed;
  }
  return removed;
}

void forget_own_recent_files() {
  const char* application = g_get_application_name();
  // Without an application name the empty text makes the call return 0 and remove nothing.
  const std::size_t removed =
      forget_recent_files_of(gtk_recent_manager_get_default(), application != nullptr ? application : "");
  if (removed > 0) host_log()->info("removed {} recently used files the program had listed", removed);
}

}  // namespace tavik::desktop_host
