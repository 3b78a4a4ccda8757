/*
 * Mounts avatars in a test DOM and reads back their styles, markup and picture address, without a
 * server's answers. Profiles and the own record are written straight into the local store, and
 * load errors are fired by hand, so each source of a picture can be set up alone. The fixture
 * starts a fresh account around every test, because the store, the request table and the media
 * cache counters are shared state that the checks count from zero. The last test leaves the DOM
 * out and drives the request table with a virtual clock.
 */
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/chat_messages_api/account/testing/cached_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/components/avatar/avatar_profile_refresh.h"
#include "src/ui/components/icons.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/media_cache/media_cache_warm.h"
#include "veltra/testing/test_dom.h"

namespace tavik::components {
namespace {

using veltra::DomNode;
using veltra::testing::element_children;
using veltra::testing::TestDom;

// The DOM helpers return optional strings, so expected values are wrapped to compare directly; a
// missing attribute then fails the check instead of being dereferenced.
std::optional<std::string> some(const char* text) { return std::string(text); }

// The helpers follow the avatar's fixed shape: a wrapper whose first child is the box and whose
// second, when present, is the online dot. A change to that nesting in Avatar must be matched
// here.
class AvatarTest : public ::testing::Test {
 protected:
  // Runs before and after, so neither an earlier test's records nor this one's reach another test.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static const DomNode& wrapper(const TestDom& dom) { return *element_children(dom.tree().root()).at(0); }
  static const DomNode& box(const TestDom& dom) { return *element_children(wrapper(dom)).at(0); }
  // Found by position: a wrapper with one child has no dot.
  static std::optional<veltra::ElementId> dot(const TestDom& dom) {
    auto children = element_children(wrapper(dom));
    if (children.size() < 2) return std::nullopt;
    return children[1]->id();
  }
  // The box's one element: the picture or the icon holder.
  static std::optional<veltra::ElementId> inner(const TestDom& dom) {
    // Initials are a bare text node and not an element, so an avatar showing them gives nullopt
    // here.
    auto children = element_children(box(dom));
    if (children.empty()) return std::nullopt;
    return children[0]->id();
  }
  static std::optional<std::string> picture(const TestDom& dom) {
    // The alt text tells a picture from an icon holder; it must stay the same as in Avatar.
    auto img = dom.find_by_attribute("alt", "Avatar");
    if (!img) return std::nullopt;
    return dom.attribute(*img, "src");
  }
  static void fail_picture(TestDom& dom) {
    // Dereferences the search result, so a picture must be on screen when this is called.
    dom.fire(*dom.find_by_attribute("alt", "Avatar"), "error", veltra::ImageData{.load_error = true}, false);
  }
  static void cache_me(const std::string& account, const std::string& username, const std::string& avatar) {
    api::MeResp me;
    me.set_tavikaccountid(account);
    me.set_username(username);
    me.set_avatar_url(avatar);
    // Writes under the key that local_store::load_cached_me reads, so the avatar sees this as the
    // signed-in account.
    app_client_store::set_value(local_store::kMeCacheKey, me);
  }
};

// With a side of 44 the font is 44 / 2 = 22px, the dot 44 / 4 = 11px and the silhouette 44 * 92 /
// 100 = 40px, rounded down from 40.48.
TEST_F(AvatarTest, SizesComeFromTheSide) {
  TestDom dom(Avatar, {.initials = "AB", .size = 44, .online = true});
  EXPECT_EQ(dom.style(box(dom).id(), "width"), some("44px"));
  EXPECT_EQ(dom.style(box(dom).id(), "height"), some("44px"));
  EXPECT_EQ(dom.style(box(dom).id(), "font-size"), some("22px"));
  EXPECT_EQ(box(dom).own_text(), "AB");
  ASSERT_TRUE(dot(dom));
  EXPECT_EQ(dom.style(*dot(dom), "width"), some("11px"));
  EXPECT_EQ(dom.style(*dot(dom), "height"), some("11px"));
  EXPECT_EQ(dom.style(*dot(dom), "background"), some("#4DCA56"));

  TestDom silhouette(Avatar, {.size = 44});
  EXPECT_EQ(silhouette.style(*inner(silhouette), "width"), some("40px"));
  EXPECT_EQ(silhouette.style(*inner(silhouette), "height"), some("40px"));

  // Unknown and offline must look the same: neither draws a dot.
  for (std::optional<bool> online : {std::optional<bool>(), std::optional<bool>(false)}) {
    TestDom offline(Avatar, {.initials = "AB", .size = 44, .online = online});
    EXPECT_FALSE(dot(offline)) << online.has_value();
  }
}

TEST_F(AvatarTest, IconAndBoxColours) {
  const std::string own_icon = R"(<svg id="own-icon"></svg>)";
  // Each row names the expected holder and box; an empty `icon` means that no holder is expected
  // and the two holder fields are not read.
  struct Case {
    const char* what;
    AvatarProps props;
    std::string icon;        // the holder's markup, empty for none
    const char* holder;      // holder width
    const char* icon_color;  // holder colour
    const char* box;         // box background
  };
  // The own icon takes 58 % of the side, with decimals kept: 25.52 for 44, 34.8 for 60 and 29 for
  // 50. The third row is a group, yet the colours given win over the group's.
  const std::vector<Case> cases = {
      {"own icon, no colour", {.icon_svg = own_icon, .size = 44}, own_icon, "25.52px", "white", "#ffffff"},
      {"own icon at 60", {.icon_svg = own_icon, .size = 60}, own_icon, "34.8px", "white", "#ffffff"},
      {"own icon and colours",
       {.icon_svg = own_icon, .background = "#123456", .icon_color = "#ff0000", .size = 50, .is_group = true},
       own_icon,
       "29px",
       "#ff0000",
       "#123456"},
      {"person", {.size = 44}, icon(Icon::PersonSolid, {.fill_holder = true}), "40px", "#8e8e93", "#ffffff"},
      {"group",
       {.name = "Cats", .size = 44, .is_group = true},
       icon(Icon::GroupSolid, {.fill_holder = true}),
       "40px",
       "#ffffff",
       "#8e8e93"},
      {"group initials", {.initials = "CA", .size = 44, .is_group = true}, "", "", "", "#8e8e93"},
  };
  for (const Case& c : cases) {
    TestDom dom(Avatar, c.props);
    EXPECT_EQ(dom.style(box(dom).id(), "background"), some(c.box)) << c.what;
    EXPECT_FALSE(picture(dom)) << c.what;
    if (c.icon.empty()) {
      // Initials fill the box as text, so there is no element to measure and the holder checks are
      // skipped.
      EXPECT_FALSE(inner(dom)) << c.what;
      continue;
    }
    ASSERT_TRUE(inner(dom)) << c.what;
    // Compares the whole markup, which shows that the icon was set as markup and not escaped as
    // text.
    EXPECT_EQ(dom.node(*inner(dom)).html_content(), c.icon) << c.what;
    EXPECT_EQ(dom.style(*inner(dom), "width"), some(c.holder)) << c.what;
    EXPECT_EQ(dom.style(*inner(dom), "color"), some(c.icon_color)) << c.what;
  }
}

TEST_F(AvatarTest, AShownPictureSitsOnTheDarkBoxAndIsWarmed) {
  // Initials are given as well, to show that a picture that may load wins over them.
  TestDom dom(Avatar, {.initials = "AB", .image_url = "https://m.example/a.png", .size = 44});
  EXPECT_EQ(picture(dom), some("https://m.example/a.png"));
  EXPECT_EQ(dom.style(box(dom).id(), "background"), some("#2b2d31"));
  EXPECT_EQ(dom.style(*inner(dom), "width"), some("44px"));
  // Rendering the address once made one attempt to cache it.
  EXPECT_EQ(media_cache::testing::media_cache_attempts(), 1u);

  // Once the page holds a copy, the copy is shown.
  media_cache::MEDIA_BLOB_URLS.set({{"https://m.example/a.png", "blob:veltra://index.html/7"}});
  media_cache::note_media_cached("https://m.example/a.png");
  dom.settle();
  EXPECT_EQ(picture(dom), some("blob:veltra://index.html/7"));
}

TEST_F(AvatarTest, AnAddressThePageMayNotLoadIsNoPicture) {
  // A script address must not reach the img. The avatar then looks as if no address had been
  // given: initials on the white box.
  TestDom dom(Avatar, {.initials = "AB", .image_url = "javascript:alert(1)", .size = 44});
  EXPECT_FALSE(picture(dom));
  EXPECT_EQ(box(dom).own_text(), "AB");
  EXPECT_EQ(dom.style(box(dom).id(), "background"), some("#ffffff"));
  // The check comes before the media cache, so a refused address is not fetched for it either.
  EXPECT_EQ(media_cache::testing::media_cache_attempts(), 0u);
}

TEST_F(AvatarTest, AFailingPictureIsTriedThreeTimesThenGivesWay) {
  struct Case {
    const char* address;
    std::vector<std::string> attempts;
  };
  // The suffix starts with "?" or, when the address already has a query, with "&". A blob address
  // is not a web address and stays the same on all three attempts.
  const std::vector<Case> cases = {
      {"https://m.example/a.png",
       {"https://m.example/a.png", "https://m.example/a.png?_r=1", "https://m.example/a.png?_r=2"}},
      {"https://m.example/a.png?size=2",
       {"https://m.example/a.png?size=2", "https://m.example/a.png?size=2&_r=1",
        "https://m.example/a.png?size=2&_r=2"}},
      {"blob:veltra://index.html/3",
       {"blob:veltra://index.html/3", "blob:veltra://index.html/3", "blob:veltra://index.html/3"}},
  };
  for (const Case& c : cases) {
    TestDom dom(Avatar, {.initials = "AB", .image_url = c.address, .size = 44});
    for (const std::string& attempt : c.attempts) {
      // The address is read before each failure, so the list is matched in order: attempt one has
      // no suffix, attempts two and three carry 1 and 2.
      ASSERT_EQ(picture(dom), some(attempt.c_str())) << c.address;
      fail_picture(dom);
    }
    // After the third failure the box also goes back from the dark picture colour to the fallback
    // colour.
    EXPECT_FALSE(picture(dom)) << c.address;
    EXPECT_EQ(box(dom).own_text(), "AB") << c.address;
    EXPECT_EQ(dom.style(box(dom).id(), "background"), some("#ffffff")) << c.address;
  }

  // The count belongs to the place in the tree: a new address does not reset it.
  TestDom group(Avatar, {.image_url = "https://m.example/g.png", .size = 60, .is_group = true});
  // Three failures use up the first attempt and both retries; a group without initials then falls
  // back to its silhouette.
  for (int i = 0; i < 3; ++i) fail_picture(group);
  EXPECT_EQ(group.node(*inner(group)).html_content(), icon(Icon::GroupSolid, {.fill_holder = true}));
  EXPECT_EQ(group.style(box(group).id(), "background"), some("#8e8e93"));
}

TEST_F(AvatarTest, NothingGivenShowsTheSilhouetteAndAsksForNothing) {
  // Blank text counts as not given, so spaces in both name and account id start no lookup. The
  // last case has a name and an id, but its initials rule the lookup out.
  for (const AvatarProps& props :
       {AvatarProps{.size = 44}, AvatarProps{.name = "  ", .account_id = " ", .size = 44},
        AvatarProps{.name = "Cats", .size = 44, .is_group = true},
        AvatarProps{.name = "bob", .initials = "BO", .account_id = "tavikaccountid9"}}) {
    TestDom dom(Avatar, props);
    EXPECT_FALSE(picture(dom));
  }
  // An empty table shows that refresh_avatar_profile was not reached, since it records a key
  // before it asks for anything.
  EXPECT_EQ(testing::avatar_refresh_table_size(), 0u);
  EXPECT_EQ(media_cache::testing::media_cache_attempts(), 0u);
}

TEST_F(AvatarTest, APersonIsFoundByIdOrByName) {
  api::testing::cache_profile("tavikaccountid9", "Bobby Tables", "bob", "https://m.example/bob.png");
  // The three cases are an id with spaces around it, a user name with "@" and in capitals, and a
  // display name in lower case. All must lead to the one cached profile.
  for (const AvatarProps& props :
       {AvatarProps{.account_id = " tavikaccountid9 ", .size = 44}, AvatarProps{.name = "@BOB", .size = 44},
        AvatarProps{.name = "bobby tables", .size = 44}}) {
    TestDom dom(Avatar, props);
    EXPECT_EQ(picture(dom), some("https://m.example/bob.png")) << props.account_id << props.name;
  }
  // One profile asked for by key (both name lookups found the key), which the
  // table then holds back.
  EXPECT_EQ(testing::avatar_refresh_table_size(), 1u);

  // Nothing is cached for this name, so no key is found and the request is recorded under the
  // name, as a second entry in the table.
  TestDom stranger(Avatar, {.name = "nobody", .size = 44});
  EXPECT_FALSE(picture(stranger));
  EXPECT_EQ(testing::avatar_refresh_table_size(), 2u) << "slug:nobody";
}

TEST_F(AvatarTest, TheOwnPictureComesFromTheAccountRecord) {
  // Both sources hold a picture for the same account, with different addresses, so the check shows
  // which of them won.
  cache_me("tavikaccountid7", "name", "https://m.example/me.png");
  api::testing::cache_profile("tavikaccountid7", "Me", "name", "https://m.example/old-me.png");
  // The profile is cached too, so the names can resolve to its key and match the own record by
  // that key; the name comparison itself is tested at the end.
  for (const AvatarProps& props :
       {AvatarProps{.name = " @Name ", .size = 44}, AvatarProps{.name = "NAME", .size = 44},
        AvatarProps{.account_id = "tavikaccountid7", .size = 44}}) {
    TestDom dom(Avatar, props);
    EXPECT_EQ(picture(dom), some("https://m.example/me.png")) << props.account_id << props.name;
  }

  // Someone else, or an own record without a picture, falls to the profiles.
  api::testing::cache_profile("tavikaccountid8", "", "namesake", "https://m.example/namesake.png");
  // "namesake" begins with the own user name "name"; a comparison by prefix would show the wrong
  // person's picture.
  TestDom other(Avatar, {.name = "@namesake", .size = 44});
  EXPECT_EQ(picture(other), some("https://m.example/namesake.png"));
  // Overwrites the own record with an empty picture address, which must not hide the older picture
  // in the profile.
  cache_me("tavikaccountid7", "name", "");
  TestDom bare(Avatar, {.name = "name", .size = 44});
  EXPECT_EQ(picture(bare), some("https://m.example/old-me.png"));

  // Without any cached profile the own record is still found by its name.
  app_client_store::testing::start_fresh_account();
  // The fresh account has dropped the profiles, so no key can be found and the user name decides:
  // " @nAmE " is trimmed, loses its "@" and matches "name" without regard to ASCII case.
  cache_me("tavikaccountid7", "name", "https://m.example/me.png");
  TestDom unknown(Avatar, {.name = " @nAmE ", .size = 44});
  EXPECT_EQ(picture(unknown), some("https://m.example/me.png"));
}

// The avatar is mounted before the profile exists and is not mounted again, so the picture can
// appear only through a new render.
TEST_F(AvatarTest, AChangedProfileCacheIsShownOnTheNextRender) {
  TestDom dom(Avatar, {.account_id = "tavikaccountid9", .size = 44});
  EXPECT_FALSE(picture(dom));
  api::testing::cache_profile("tavikaccountid9", "", "bob", "https://m.example/bob.png");
  // Writing the profile is followed by a change of the version the avatar reads while rendering;
  // settle then lets that render run.
  api::PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
  dom.settle();
  EXPECT_EQ(picture(dom), some("https://m.example/bob.png"));
}

TEST_F(AvatarTest, ProfileRequestsAreHeldBackForAMinutePerKey) {
  // Replaces real time for this test, so the minute passes without waiting.
  veltra::testing::VirtualClock clock;
  EXPECT_TRUE(note_avatar_profile_request("tavikaccountid9"));
  EXPECT_FALSE(note_avatar_profile_request("tavikaccountid9"));
  EXPECT_TRUE(note_avatar_profile_request("slug:bob"));
  // One millisecond short of the minute is still held back. The refusal records nothing, so the
  // minute goes on from the first request and the next millisecond ends it.
  clock.advance(kAvatarProfileRefreshMs - 1);
  EXPECT_FALSE(note_avatar_profile_request("tavikaccountid9"));
  clock.advance(1);
  EXPECT_TRUE(note_avatar_profile_request("tavikaccountid9"));
  EXPECT_FALSE(note_avatar_profile_request("tavikaccountid9")) << "the minute runs from the newest request";

  // Fills the table from its present two keys to the limit. The numbers start at 1002, so none
  // repeats a key already there, which would be refused.
  for (std::size_t i = testing::avatar_refresh_table_size(); i < kAvatarRefreshTableLimit; ++i)
    ASSERT_TRUE(note_avatar_profile_request("tavikaccountid" + std::to_string(1000 + i)));
  EXPECT_EQ(testing::avatar_refresh_table_size(), 5001u);
  // The table is full, so this new key empties it and is then the one entry left.
  EXPECT_TRUE(note_avatar_profile_request("slug:carol"));
  EXPECT_EQ(testing::avatar_refresh_table_size(), 1u) << "emptied before the new key went in";
  // Its last request was less than a minute ago, but emptying the table lost that time, so it is
  // allowed again early.
  EXPECT_TRUE(note_avatar_profile_request("tavikaccountid9")) << "forgotten with the rest";
}

}  // namespace
}  // namespace tavik::components
