#include "src/media/sign_out_wipe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/testing/fake_document.h"
#include "wire/outbound_frames.h"

namespace tavik::media {
namespace {

namespace fs = std::filesystem;

TEST(SignOutWipe, DeletesThePagesMediaDatabasesAndClosesTheChannel) {
  // Never the real user's cache.
  const fs::path root = fs::temp_directory_path() / fmt::format("tavik-wipe-root-{}", ::getpid());
  ::setenv("TAVIK_CACHE_DIR", root.c_str(), 1);
  fs::create_directories(root / "app_media_byte_cache");
  app_client_store::testing::start_fresh_account();
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed{page};
  int closes = 0;
  wire::install_realtime_channel_hooks({.open = {}, .close = [&] { ++closes; }, .wake_flusher = {}});

  sign_out_wipe();

  ASSERT_EQ(page.scripts().size(), 1u);
  EXPECT_THAT(page.last()->source(), ::testing::HasSubstr("indexedDB.deleteDatabase('app-media-cache')"));
  EXPECT_THAT(page.last()->source(),
              ::testing::HasSubstr("indexedDB.deleteDatabase('app-partial-downloads')"));
  page.last()->page_throw("blocked");  // ignored: nobody awaits it
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(fs::exists(root / "app_media_byte_cache"));
  wire::install_realtime_channel_hooks({});
  ::unsetenv("TAVIK_CACHE_DIR");
  fs::remove_all(root);
}

TEST(SignOutWipe, RemovesBothMediaFoldersAndNothingBesideThem) {
  const fs::path root = fs::temp_directory_path() / fmt::format("tavik-wipe-{}", ::getpid());
  for (const char* name : {"app_partial_downloads/a", "app_media_byte_cache/b/c", "other"}) {
    fs::create_directories(root / name);
    std::ofstream(root / name / "file") << "bytes";
  }
  remove_media_cache_folders(root);
  EXPECT_FALSE(fs::exists(root / "app_partial_downloads"));
  EXPECT_FALSE(fs::exists(root / "app_media_byte_cache"));
  EXPECT_TRUE(fs::exists(root / "other" / "file"));
  remove_media_cache_folders(root);  // already gone: harmless
  fs::remove_all(root);
}

}  // namespace
}  // namespace tavik::media
