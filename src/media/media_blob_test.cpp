#include "src/media/media_blob.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace tavik::media {
namespace {

namespace fs = std::filesystem;

TEST(AppMediaBridgeDir, IsPrivateToTheUserUnderTheRuntimeDirectory) {
  fs::path folder = app_media_bridge_dir();
  EXPECT_EQ(folder.filename(), "app_media_bridge");
  EXPECT_EQ(folder.parent_path(), fs::path(g_get_user_runtime_dir()));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndLeavesNothingBeside) {
  char pattern[] = "/tmp/media_blob_test_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  ASSERT_TRUE(write_file_atomically(folder, "key.bin", "a long first content"));
  ASSERT_TRUE(write_file_atomically(folder, "key.bin", "short"));
  EXPECT_EQ(read_media_blob(folder, "ab").error(), "No such file or directory");
  EXPECT_EQ(fs::file_size(folder / "key.bin"), 5u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_FALSE(write_file_atomically(folder / "missing", "key.bin", "x"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tavik::media
