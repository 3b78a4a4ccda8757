#include "src/ui/components/avatar/avatar_profile_refresh.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/components/avatar/avatar.h"
#include "veltra/testing/test_dom.h"

namespace tavik::components {
namespace {

using nlohmann::json;

class AvatarRefresh : public api::StandInTest {
 protected:
  static std::size_t requests_to(std::string_view path) {
    return stand_in().requests("chat_api", path).size();
  }
  static bool await_requests(std::string_view path, std::size_t count) {
    return veltra::testing::run_until([&] { return requests_to(path) >= count; });
  }
  static std::optional<std::string> picture(const veltra::testing::TestDom& dom) {
    auto img = dom.find_by_attribute("alt", "Avatar");
    if (!img) return std::nullopt;
    return dom.attribute(*img, "src");
  }
};

TEST_F(AvatarRefresh, APersonIsAskedForOnceAMinuteByKeyOrByName) {
  stand_in().put_state("me/tavikaccountid9",
                       {{"username", "bob"}, {"avatar_url", "https://m.example/bob.png"}});
  {
    veltra::testing::TestDom first(Avatar, {.account_id = "tavikaccountid9", .size = 44});
    veltra::testing::TestDom second(Avatar, {.account_id = "tavikaccountid9", .size = 32});
    ASSERT_TRUE(await_requests("/v1/accounts/by-tavikaccountids", 1));
    ASSERT_TRUE(
        veltra::testing::run_until([] { return api::cached_profile("tavikaccountid9").has_value(); }));
    // The answer shows with the next change of the profiles.
    api::PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
    first.settle();
    EXPECT_EQ(picture(first), std::optional<std::string>("https://m.example/bob.png"));

    veltra::testing::TestDom by_name(Avatar, {.name = "@Carol", .size = 44});
    ASSERT_TRUE(await_requests("/v1/accounts/carol", 1));
    veltra::testing::run_until_idle();
  }
  EXPECT_EQ(requests_to("/v1/accounts/by-tavikaccountids"), 1u);
  EXPECT_EQ(requests_to("/v1/accounts/carol"), 1u);
}

TEST_F(AvatarRefresh, AvatarsThatLookNobodyUpSendNothing) {
  {
    veltra::testing::TestDom nothing(Avatar, {.size = 44});
    veltra::testing::TestDom group(
        Avatar, {.name = "Cats", .account_id = "tavikaccountid9", .size = 60, .is_group = true});
    veltra::testing::TestDom initials(Avatar, {.name = "bob", .initials = "BO", .size = 44});
    veltra::testing::TestDom given(Avatar,
                                   {.image_url = "https://m.example/x.png", .account_id = "tavikaccountid9"});
    veltra::testing::run_until_idle();
  }
  EXPECT_EQ(stand_in().requests("chat_api").size(), 0u);
}

}  // namespace
}  // namespace tavik::components
