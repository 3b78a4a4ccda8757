/*
 * Checks that seeding adds photos only for ids that have none, and saves only when it added
 * something. The tests set both globals, call the effect body directly and then look at the map in
 * memory and at the store.
 */
#include "src/ui/groups_api/group_photo_seed.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "src/ui/groups_api/group_lists.h"

namespace tavik::groups_api {
namespace {

wire::UserGroupRecord row(const char* id, const char* photo) {
  wire::UserGroupRecord r;
  r.set_id(id);
  r.set_photo_url(photo);
  return r;
}

class SeedGroupPhotos : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  // Looks for the stored bytes themselves, so a save of any content would show.
  static bool photos_stored() { return app_client_store::detail::find_bytes(kGroupPhotosKey) != nullptr; }
};

TEST_F(SeedGroupPhotos, AddsOnlyMissingPhotosAndSavesThem) {
  GROUP_PHOTOS.set({{"g2", "https://media.example/kept.png"}});
  // One row for each case: g1 is missing and gets added, g2 keeps the photo it has, and g3 has no
  // photo to add.
  USER_GROUPS.set({row("g1", "https://media.example/one.png"), row("g2", "https://media.example/new.png"),
                   row("g3", "")});
  seed_group_photos_effect();
  const GroupTextMap expected{{"g1", "https://media.example/one.png"},
                              {"g2", "https://media.example/kept.png"}};
  EXPECT_EQ(GROUP_PHOTOS.peek(), expected);
  EXPECT_EQ(load_group_photos(), expected) << "saved";
}

TEST_F(SeedGroupPhotos, SavesNothingWhenNothingIsMissing) {
  GROUP_PHOTOS.set({{"g1", "https://media.example/kept.png"}});
  // g1 is already known and g2 has an empty photo, so the function returns before the save.
  USER_GROUPS.set({row("g1", "https://media.example/other.png"), row("g2", "")});
  seed_group_photos_effect();
  EXPECT_FALSE(photos_stored());
  EXPECT_EQ(GROUP_PHOTOS.peek(), (GroupTextMap{{"g1", "https://media.example/kept.png"}}));
}

}  // namespace
}  // namespace tavik::groups_api
