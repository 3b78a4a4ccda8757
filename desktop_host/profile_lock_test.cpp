#include "desktop_host/profile_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavik::desktop_host {
namespace {

// A data folder that cannot be made (its place is taken by a file) is no
// profile to run on: the program says why and does not start.
TEST(ProfileLock, AFolderThatCannotBeLockedRefusesTheStartWithItsReason) {
  const auto scratch =
      std::filesystem::temp_directory_path() / ("tavik-profile-lock-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const auto taken = scratch / "not-a-folder";
  std::ofstream(taken) << "a file where the profile folder should be";
  ::setenv("TAVIK_DATA_DIR", (taken / "profile").c_str(), 1);

  ::testing::internal::CaptureStderr();
  const bool started = hold_profile(false);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::unsetenv("TAVIK_DATA_DIR");
  std::filesystem::remove_all(scratch);

  EXPECT_FALSE(started);
  EXPECT_NE(said.find(kProfileUnlockableText), std::string::npos) << said;
  EXPECT_NE(said.find((taken / "profile").string()), std::string::npos) << "the folder is named: " << said;
  EXPECT_EQ(said.find(kProfileInUseText), std::string::npos) << said;
}

}  // namespace
}  // namespace tavik::desktop_host
