#include "desktop_host/profile_lock.h"

#include <fmt/core.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <optional>
#include <string>

#include "client_store/data_folder_lock.h"
#include "client_store/durable_medium.h"
#include "desktop_host/host_log.h"
#include "desktop_host/host_with_store.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

namespace {

void say_profile_in_use(bool has_display) {
  fmt::print(stderr, "{}\n", kProfileInUseText);
  std::fflush(stderr);
  if (!has_display) return;
  const std::string text(kProfileInUseText);
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Tavik Chat");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace

bool hold_profile(bool has_display) {
  veltra::assert_main_thread("hold_profile");
  auto path = app_client_store::database_path(kStoreDatabaseName);
  if (!path) {
    host_log()->warn("the profile is not locked: {}", path.error().message);
    return true;
  }
  auto lock = app_client_store::lock_data_folder(path->parent_path());
  if (lock) {
    // Held until the process ends.
    static std::optional<app_client_store::DataFolderLock> held;
    held.emplace(std::move(*lock));
    return true;
  }
  if (lock.error().kind == app_client_store::DataFolderLockError::Kind::Unusable) {
    host_log()->warn("the profile is not locked: {}", lock.error().message);
    return true;
  }
  say_profile_in_use(has_display);
  return false;
}

}  // namespace tavik::desktop_host
