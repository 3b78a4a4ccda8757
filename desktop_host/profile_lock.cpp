#include "desktop_host/profile_lock.h"

#include <fmt/core.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "client_store/data_folder_lock.h"
#include "client_store/durable_medium.h"
#include "desktop_host/host_log.h"
#include "desktop_host/host_with_store.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

namespace {

// Says `text` (and `detail`, when there is one) on standard error and, with a
// display, in a dialog that waits for the user.
void say_why_not_started(std::string_view text, const std::string& detail, bool has_display) {
  if (detail.empty())
    fmt::print(stderr, "{}\n", text);
  else
    fmt::print(stderr, "{}\n{}\n", text, detail);
  std::fflush(stderr);
  if (!has_display) return;
  const std::string headline(text);
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, detail.empty() ? GTK_MESSAGE_INFO : GTK_MESSAGE_ERROR,
                             GTK_BUTTONS_OK, "%s", headline.c_str());
  if (!detail.empty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Tavik Chat");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// A profile that cannot be locked is not opened: a second program on it
// would go unnoticed and write over this one's keys.
bool refuse_unlockable(const std::string& reason, bool has_display) {
  host_log()->error("the profile cannot be locked, not starting: {}", reason);
  say_why_not_started(kProfileUnlockableText, reason, has_display);
  return false;
}

}  // namespace

bool hold_profile(bool has_display) {
  veltra::assert_main_thread("hold_profile");
  auto path = app_client_store::database_path(kStoreDatabaseName);
  if (!path) return refuse_unlockable(path.error().message, has_display);
  auto lock = app_client_store::lock_data_folder(path->parent_path());
  if (lock) {
    // Held until the process ends.
    static std::optional<app_client_store::DataFolderLock> held;
    held.emplace(std::move(*lock));
    return true;
  }
  if (lock.error().kind == app_client_store::DataFolderLockError::Kind::Unusable)
    return refuse_unlockable(lock.error().message, has_display);
  say_why_not_started(kProfileInUseText, {}, has_display);
  return false;
}

}  // namespace tavik::desktop_host
