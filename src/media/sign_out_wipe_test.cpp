#include "src/media/sign_out_wipe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/fake_web_engine_data.h"
#include "wire/outbound_frames.h"

namespace tavik::media {
namespace {

namespace fs = std::filesystem;

// Needs the document, the engine data and the channel hooks installed before the wipe: the wipe
// skips the page script when no document is installed, and the engine when no engine data is.
TEST(SignOutWipe, DeletesThePagesMediaDatabasesAndTheEnginesDataAndClosesTheChannel) {
  // Never the real user's cache.
  const fs::path root = fs::temp_directory_path() / fmt::format("tavik-wipe-root-{}", ::getpid());
  ::setenv("TAVIK_CACHE_DIR", root.c_str(), 1);
  // Just one of the two cache folders is created, so this wipe also meets a missing
  // "app_partial_downloads".
  fs::create_directories(root / "app_media_byte_cache");
  archives::testing::TemporaryBodyFolder bodies;
  ASSERT_TRUE(archives::write_archive_body(bodies.path(), {archives::ArchiveMessage{}}).has_value());
  app_client_store::testing::start_fresh_account();
  veltra::testing::FakeDocument page;
  // Declared after `page`, so it is destroyed first and the installation does not outlive the
  // document it refers to.
  veltra::DocumentInstallation installed{page};
  veltra::testing::FakeWebEngineData engine_data;
  int closes = 0;
  // The close hook holds a reference to the local `closes`, which is why empty hooks are installed
  // again before the test ends.
  wire::install_realtime_channel_hooks({.open = {}, .close = [&] { ++closes; }, .wake_flusher = {}});

  sign_out_wipe();

  // An assertion that stops the test, as the checks below dereference last(). All of the page's
  // work is expected in this one script.
  ASSERT_EQ(page.scripts().size(), 1u);
  for (const char* database :
       {"app-media-cache", "app-partial-downloads", "app-chat-attach-raw", "app-chat-outbox-media"}) {
    EXPECT_THAT(page.last()->source(),
                ::testing::HasSubstr(fmt::format("indexedDB.deleteDatabase('{}')", database)));
  }
  EXPECT_THAT(page.last()->source(), ::testing::HasSubstr("window.__appZipCache = undefined"));
  // find() gives npos, the largest value, for a missing text, so a script without cancelAll()
  // fails here too. That the delete call is present was checked in the loop above.
  EXPECT_LT(page.last()->source().find("__app_resumable_dl.cancelAll()"),
            page.last()->source().find("indexedDB.deleteDatabase"))
      << "the downloads stop before their database goes";
  page.last()->page_throw("blocked");  // ignored: nobody awaits it
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(engine_data.clears, 1) << "the engine's caches hold the pictures the page loaded";
  EXPECT_FALSE(fs::exists(root / "app_media_byte_cache"));
  EXPECT_FALSE(fs::exists(bodies.path())) << "the stored archives' messages go too";
  wire::install_realtime_channel_hooks({});
  ::unsetenv("TAVIK_CACHE_DIR");
  fs::remove_all(root);
}

// Seeds every kind of state first and wipes once, so the checks after the wipe all describe the
// same run.
TEST(SignOutWipe, KeepsOnlyTheDevicesKeysAndStopsExportsAndCachedPictures) {
  const fs::path root = fs::temp_directory_path() / fmt::format("tavik-wipe-keys-{}", ::getpid());
  ::setenv("TAVIK_CACHE_DIR", root.c_str(), 1);
  app_client_store::testing::start_fresh_account();
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed{page};
  // "app.chat.device_tz_detected" and "app.profile.fields2.nickname" stay because those exemptions
  // match by prefix. The device id is matched whole: "app.chat.device_id_backup" is in the removed
  // list. "other.key" stays because it does not begin with "app.".
  const char* kept[] = {"app.chat.device_id",   "app.chat.device_tz_detected",  "app.chat.me",
                        "app.profile.fields.a", "app.profile.fields2.nickname", "other.key"};
  const char* removed[] = {"app.chat.device_id_backup",     "app.chat.outbox",         "app.profile.birthday",
                           "app.chat.ocd_pin_hash",         "chat.export.progress.c1", "chat.export.data.c1",
                           "app_chat_ads_enabled_override", "app.le.inspecting"};
  for (const char* key : kept) local_store::put_string_value(key, "x");
  for (const char* key : removed) local_store::put_string_value(key, "x");
  // 3,000,000,000 is above 2,147,483,647, the 32-bit maximum. The key must survive the wipe, yet
  // the global that reads it back must come out as 0 instead of a cut-off number.
  store::I64Value minutes;
  minutes.set_value(3'000'000'000);
  app_client_store::set_value(device_time::kDeviceTzOffsetMinutesKey, minutes);
  media_cache::MEDIA_BLOB_URLS.set({{"https://m.example/a.png", "blob:a"}});
  // The hash is put in the store and in the global. Clearing the global alone would not do: its
  // initialiser runs again and would bring back a hash still stored.
  pin_gate::save_ocd_pin_hash("hash");
  pin_gate::OCD_PIN_HASH.set("hash");
  // This handle is kept across the wipe and peeked again at the end, so it shows whether a picture
  // already bound to it would notice the raise.
  const auto generation = media_cache::media_generation("https://m.example/a.png");
  const std::uint32_t generation_before = generation.peek();
  chat_export::EXPORT_RUNNING.set("c1");
  const std::uint64_t epoch = chat_export::EXPORT_EPOCH.load();
  const std::uint64_t le_generation = le_inspect_data::le_inspect_generation();
  // Written under the generation read just above, so that the saved list has one message to lose.
  le_inspect_data::write_le_inspect(le_generation, le_inspect_data::LE_INSPECT_SAVED, {wire::SavedMessage()});

  sign_out_wipe();

  for (const char* key : kept) EXPECT_TRUE(local_store::get_string_value(key)) << key;
  for (const char* key : removed) EXPECT_FALSE(local_store::get_string_value(key)) << key;
  // Compares the whole set of remaining "app." keys, so a key that an initialiser wrote back
  // during the wipe would fail here, even one named in neither list.
  EXPECT_THAT(app_client_store::keys_with_prefix("app."),
              ::testing::UnorderedElementsAre(
                  "app.chat.device_id", "app.chat.device_tz_detected", "app.chat.me", "app.profile.fields.a",
                  "app.profile.fields2.nickname", std::string(device_time::kDeviceTzOffsetMinutesKey)));
  EXPECT_EQ(device_time::DEVICE_TZ_OFFSET_MINUTES.peek(), 0) << "out of the 32-bit range";
  EXPECT_FALSE(pin_gate::OCD_PIN_HASH.peek()) << "its key reads as absent";
  // Exactly one step up, whereas the inspection generation below only has to grow.
  EXPECT_EQ(chat_export::EXPORT_EPOCH.load(), epoch + 1);
  EXPECT_FALSE(chat_export::EXPORT_RUNNING.peek());
  EXPECT_GT(le_inspect_data::le_inspect_generation(), le_generation);
  EXPECT_TRUE(le_inspect_data::LE_INSPECT_SAVED.peek().empty()) << "the inspected data is emptied";
  // The picture binds its network address again.
  EXPECT_GT(generation.peek(), generation_before);
  EXPECT_EQ(media_cache::cached_media_url("https://m.example/a.png"), "https://m.example/a.png");
  ::unsetenv("TAVIK_CACHE_DIR");
  fs::remove_all(root);
  // Leaves a fresh store, so the keys kept on purpose do not reach the next test in this process.
  app_client_store::testing::start_fresh_account();
}

TEST(SignOutWipe, RemovesBothMediaFoldersAndNothingBesideThem) {
  const fs::path root = fs::temp_directory_path() / fmt::format("tavik-wipe-{}", ::getpid());
  // The nested "b/c" makes the removal go through a tree with a file at its bottom, and "other" is
  // the neighbour that must stay.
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
