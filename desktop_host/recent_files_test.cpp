// Sign-out's removal of the recently used files the program listed.

#include "desktop_host/recent_files.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tavik::desktop_host {
namespace {

// The list is written as a file and read by the manager: its own add refuses nothing only where it can read
// the desktop's settings, which a test without a display has not.
void add(GBookmarkFile* list, const std::string& uri, const char* application) {
  g_bookmark_file_set_mime_type(list, uri.c_str(), "application/zip");
  g_bookmark_file_add_application(list, uri.c_str(), application, "run %u");
}

TEST(RecentFiles, OnlyTheProgramsOwnEntriesGo) {
  char pattern[] = "/tmp/recent_files_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::filesystem::path file = folder / "recently-used.xbel";
  const std::string chat = "file:///home/ann/WhatsApp%20Chat%20with%20Bob.zip";
  const std::string photo = "file:///home/ann/photo.jpg";
  const std::string report = "file:///home/ann/report.pdf";
  GBookmarkFile* list = g_bookmark_file_new();
  add(list, chat, "tavik-chat");
  add(list, photo, "tavik-chat");
  add(list, photo, "image-viewer");
  add(list, report, "image-viewer");
  ASSERT_TRUE(g_bookmark_file_to_file(list, file.c_str(), nullptr));
  g_bookmark_file_free(list);
  GtkRecentManager* manager =
      GTK_RECENT_MANAGER(g_object_new(GTK_TYPE_RECENT_MANAGER, "filename", file.c_str(), nullptr));
  ASSERT_TRUE(gtk_recent_manager_has_item(manager, chat.c_str()));

  EXPECT_EQ(forget_recent_files_of(manager, "tavik-chat"), 2u);
  EXPECT_FALSE(gtk_recent_manager_has_item(manager, chat.c_str()));
  EXPECT_FALSE(gtk_recent_manager_has_item(manager, photo.c_str()))
      << "a file the program picked goes, though another program listed it too";
  EXPECT_TRUE(gtk_recent_manager_has_item(manager, report.c_str()));
  EXPECT_EQ(forget_recent_files_of(manager, "tavik-chat"), 0u);
  EXPECT_EQ(forget_recent_files_of(nullptr, "tavik-chat"), 0u);

  g_object_unref(manager);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavik::desktop_host
