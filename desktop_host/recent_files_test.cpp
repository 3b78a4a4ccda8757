// Sign-out's removal of the recently used files the program listed.

#include "desktop_host/recent_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tavik::desktop_host {
namespace {

bool add(GtkRecentManager* manager, const std::string& uri, const char* application) {
  GtkRecentData data{};
  data.mime_type = const_cast<char*>("application/zip");
  data.app_name = const_cast<char*>(application);
  data.app_exec = const_cast<char*>("run %u");
  return gtk_recent_manager_add_full(manager, uri.c_str(), &data);
}

TEST(RecentFiles, OnlyTheProgramsOwnEntriesGo) {
  char pattern[] = "/tmp/recent_files_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  GtkRecentManager* manager = GTK_RECENT_MANAGER(
      g_object_new(GTK_TYPE_RECENT_MANAGER, "filename", (folder / "recently-used.xbel").c_str(), nullptr));
  const std::string chat = "file:///home/ann/WhatsApp%20Chat%20with%20Bob.zip";
  const std::string photo = "file:///home/ann/photo.jpg";
  const std::string report = "file:///home/ann/report.pdf";
  ASSERT_TRUE(add(manager, chat, "tavik-chat"));
  ASSERT_TRUE(add(manager, photo, "tavik-chat"));
  ASSERT_TRUE(add(manager, photo, "image-viewer"));
  ASSERT_TRUE(add(manager, report, "image-viewer"));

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
