#include "src/media/media_blob.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

namespace tavik::media {
namespace {

namespace fs = std::filesystem;

TEST(AppMediaBridgeDir, IsPrivateToTheUserUnderTheRuntimeDirectory) {
  const fs::path root = app_media_bridge_root();
  EXPECT_EQ(root.filename(), "app_media_bridge");
  EXPECT_EQ(root.parent_path(), fs::path(g_get_user_runtime_dir()));
  // The program's own folder, beside its lock file.
  const fs::path folder = app_media_bridge_dir();
  EXPECT_EQ(folder.parent_path(), root);
  EXPECT_TRUE(folder.filename().string().starts_with("run-"));
  EXPECT_TRUE(fs::exists(root / (folder.filename().string() + ".lock")));
  for (const fs::path& made : {root, folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  // The program's own folder survives a sweep of leftovers.
  ASSERT_TRUE(write_media_blob(folder, "ab12", "frame"));
  remove_media_blob_leftovers(root);
  EXPECT_EQ(read_media_blob(folder, "ab12").value(), "frame");
  std::ofstream(folder / "run-other.lock") << "";
  remove_media_blobs(folder);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(folder / "run-other.lock"));
  fs::remove(folder / "run-other.lock");
  EXPECT_TRUE(fs::exists(folder));
}

// What a crash leaves in the root goes; what a running program holds, and
// what is not the blob folder's, stays.
TEST(RemoveMediaBlobLeftovers, RemovesOnlyWhatNoRunningProgramHolds) {
  char pattern[] = "/tmp/media_blob_leftovers_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  auto put = [&](const fs::path& path) { std::ofstream(path) << "bytes"; };
  // A program that ended without clearing up: its lock is free.
  fs::create_directory(root / "run-dead");
  put(root / "run-dead" / "00aa");
  put(root / "run-dead.lock");
  // A running program: its lock is held.
  fs::create_directory(root / "run-live");
  put(root / "run-live" / "00bb");
  put(root / "run-live.lock");
  const int held = ::open((root / "run-live.lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  // A folder being made, its lock file not (yet) there.
  fs::create_directory(root / "run-nolock");
  // Blobs of the older layout straight in the root, a write cut short, and
  // a file that is no blob.
  put(root / "0123abcd");
  put(root / ".0123abcd.00000000000000ff.tmp");
  put(root / "notes.txt");

  remove_media_blob_leftovers(root);

  std::set<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    left.insert(fs::relative(entry.path(), root).string());
  EXPECT_EQ(left,
            (std::set<std::string>{"run-live", "run-live/00bb", "run-live.lock", "run-nolock", "notes.txt"}));
  ::close(held);
  // Once its program is gone, the folder goes too.
  remove_media_blob_leftovers(root);
  EXPECT_FALSE(fs::exists(root / "run-live"));
  EXPECT_FALSE(fs::exists(root / "run-live.lock"));
  fs::remove_all(root);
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
