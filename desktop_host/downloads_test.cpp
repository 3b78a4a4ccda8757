/*
 * Checks the naming, folder and URL rules of downloads without WebKit or real files; a set of
 * paths plays the disk.
 */
#include "desktop_host/downloads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace tavik::desktop_host {
namespace {

TEST(Downloads, NamesKeepNoFolderAndNoControlCharacters) {
  // "dir/" has nothing after its last slash, so it falls back to "file" just as an empty name
  // does.
  const std::pair<std::string, std::string> cases[] = {
      {"report.pdf", "report.pdf"},
      {"docs/a/b.txt", "b.txt"},
      {"../../.bashrc", ".bashrc"},
      {"..\\evil.exe", "evil.exe"},
      {"a\nb\x7f.txt", "ab.txt"},
      {"", "file"},
      {"dir/", "file"},
      {"..", "file"},
      {".", "file"},
  };
  for (const auto& [suggested, name] : cases) EXPECT_EQ(download_file_name(suggested), name) << suggested;
}

TEST(Downloads, ATakenNameGetsTheNextFreeNumber) {
  // Both "report.pdf" and its (1) are taken, so the search must go on to (2). "README" has no dot,
  // so its number goes at the end.
  std::set<std::string> taken = {"/d/report.pdf", "/d/report (1).pdf", "/d/archive.tar.gz", "/d/README"};
  auto is_taken = [&](const std::filesystem::path& p) { return taken.contains(p.string()); };
  EXPECT_EQ(free_download_path("/d", "new.pdf", is_taken), "/d/new.pdf");
  EXPECT_EQ(free_download_path("/d", "report.pdf", is_taken), "/d/report (2).pdf");
  EXPECT_EQ(free_download_path("/d", "archive.tar.gz", is_taken), "/d/archive (1).tar.gz");
  EXPECT_EQ(free_download_path("/d", "README", is_taken), "/d/README (1)");
}

TEST(Downloads, TheTestFolderWinsOverTheUsersFolder) {
  ::setenv("TAVIK_DOWNLOAD_DIR", "/tmp/tavik-downloads-test", 1);
  EXPECT_EQ(download_folder(), "/tmp/tavik-downloads-test");
  ::setenv("TAVIK_DOWNLOAD_DIR", "", 1);
  // An empty variable counts as unset and falls through to the user's folder. The variable is
  // removed afterwards because the environment is shared by the whole test process.
  EXPECT_NE(download_folder(), "");
  ::unsetenv("TAVIK_DOWNLOAD_DIR");
}

TEST(Downloads, OnlyThePagesOwnObjectUrlsAreDownloads) {
  EXPECT_TRUE(is_page_download("blob:veltra://index.html/7f1c"));
  // The blob scheme alone is not enough; the origin inside it must be the page's.
  EXPECT_FALSE(is_page_download("blob:https://evil.test/7f1c"));
  EXPECT_FALSE(is_page_download("https://media.test/file.pdf"));
}

}  // namespace
}  // namespace tavik::desktop_host
