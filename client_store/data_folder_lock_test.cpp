// The data folder's lock: one holder at a time, in this process or another,
// released when its holder ends, and not kept by a program the holder started.

#include "client_store/data_folder_lock.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace app_client_store {
namespace {

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/data_folder_lock_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    folder_ = root_ / "profile";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Whether another process can take the lock now (flock(1), without waiting).
  bool free_for_another_process() const {
    const std::string command = "flock -n '" + (folder_ / "lock").string() + "' true";
    return std::system(command.c_str()) == 0;
  }

  // Whether process `pid` runs the program named `name`, waiting up to 10 s.
  static bool runs_program(pid_t pid, const std::string& name) {
    const std::string comm = "/proc/" + std::to_string(pid) + "/comm";
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(comm);
      std::string running;
      if (std::getline(in, running) && running == name) return true;
      ::usleep(10'000);
    }
    return false;
  }

  std::filesystem::path root_;
  std::filesystem::path folder_;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeUntilItEnds) {
  {
    auto first = lock_data_folder(folder_);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_TRUE(std::filesystem::exists(folder_ / "lock")) << "the missing folder and its lock file are made";

    auto second = lock_data_folder(folder_);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, DataFolderLockError::Kind::HeldElsewhere);
    EXPECT_FALSE(free_for_another_process());

    DataFolderLock moved = std::move(*first);
    EXPECT_FALSE(lock_data_folder(folder_)) << "a moved lock is still held";
  }
  EXPECT_TRUE(free_for_another_process()) << "released with its holder";
  EXPECT_TRUE(lock_data_folder(folder_));
}

TEST_F(DataFolderLockTest, AProgramTheHolderStartedDoesNotKeepTheLock) {
  pid_t child = 0;
  {
    auto held = lock_data_folder(folder_);
    ASSERT_TRUE(held) << held.error().message;
    // A helper the program starts (the web engine's processes) outlives
    // this holder here.
    char sleep_path[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleep_path, seconds, nullptr};
    ASSERT_EQ(::posix_spawn(&child, sleep_path, nullptr, nullptr, argv, environ), 0);
  }
  // Until it runs its own program the child holds a copy of every descriptor.
  ASSERT_TRUE(runs_program(child, "sleep"));
  const bool free_while_the_child_runs = free_for_another_process();
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(free_while_the_child_runs);
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeIsUnusable) {
  std::FILE* file = std::fopen((root_ / "file").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  auto lock = lock_data_folder(root_ / "file" / "profile");
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, DataFolderLockError::Kind::Unusable);
}

}  // namespace
}  // namespace app_client_store
