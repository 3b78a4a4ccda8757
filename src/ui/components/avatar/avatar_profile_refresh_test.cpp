#include "src/ui/components/avatar/avatar_profile_refresh.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "src/models/base64.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/components/avatar/avatar.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::components {
namespace {

using nlohmann::json;

class AvatarRefresh : public api::StandInTest {
 protected:
  // Counts what the server has received so far, so a test can wait for a number and later check
  // that it has not grown.
  static std::size_t requests_to(std::string_view path) {
    return stand_in().requests("chat_api", path).size();
  }
  static bool await_requests(std::string_view path, std::size_t count) {
    // Waits for at least `count`, so it cannot prove that no more were sent; the tests compare the
    // exact number once the loop is idle.
    return veltra::testing::run_until([&] { return requests_to(path) >= count; });
  }
  // The account keys of each lookup by key, in the order sent.
  static std::vector<std::vector<std::string>> lookups() {
    std::vector<std::vector<std::string>> sent;
    for (const json& post : stand_in().requests("chat_api", "/v1/accounts/by-tavikaccountids")) {
      api::LookupByTavikAccountIdsRequest body;
      // The recorded body is base64 text around a serialized protobuf message, so it is decoded
      // twice before the keys can be read.
      body.ParseFromString(models::decode_base64_standard(post.at("body_base64").get<std::string>()).value());
      sent.emplace_back(body.tavikaccountids().begin(), body.tavikaccountids().end());
    }
    return sent;
  }
  static std::optional<std::string> picture(const veltra::testing::TestDom& dom) {
    auto img = dom.find_by_attribute("alt", "Avatar");
    if (!img) return std::nullopt;
    return dom.attribute(*img, "src");
  }
};

// The two avatars of one account differ in size, which shows that the limit goes by account and
// not by avatar.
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

    // No profile is cached for this name, so no key is found and the request goes by name. It
    // arrives as "carol", without the "@" and in lower case.
    veltra::testing::TestDom by_name(Avatar, {.name = "@Carol", .size = 44});
    ASSERT_TRUE(await_requests("/v1/accounts/carol", 1));
    veltra::testing::run_until_idle();
  }
  EXPECT_EQ(requests_to("/v1/accounts/by-tavikaccountids"), 1u);
  EXPECT_EQ(requests_to("/v1/accounts/carol"), 1u);
}

// A list of 120 people, each row with an avatar, as a group's members show.
constexpr int kListed = 120;
std::string listed_key(int i) { return fmt::format("tavikaccountid{}", 5000 + i); }
veltra::Element people_list() {
  std::vector<veltra::Element> rows;
  for (int i = 0; i < kListed; ++i)
    rows.push_back(veltra::component(Avatar, {.account_id = listed_key(i), .size = 40}));
  return veltra::html::div({}, std::move(rows));
}

TEST_F(AvatarRefresh, AListOfPeopleIsAskedForInBatchesAndNeverTwiceWhileAnswering) {
  stand_in().put_state("me/" + listed_key(7),
                       {{"username", "gus"}, {"avatar_url", "https://m.example/g.png"}});
  // The first answer is held back, so the repeats below come while it is on its way.
  stand_in().add_fault(
      {{"path", "/v1/accounts/by-tavikaccountids"}, {"action", "delay"}, {"delay_ms", 800}, {"count", 1}});
  {
    veltra::testing::TestDom list(people_list);
    ASSERT_TRUE(await_requests("/v1/accounts/by-tavikaccountids", 1));
    // Another render, and another screen asking for the same people.
    api::PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
    // The new render asks for the same 120 keys again, and the avatars' table of request times
    // holds them back.
    list.settle();
    // This goes past that table, straight to the lookup queue, so here the queue itself has to
    // drop keys already waiting or on their way.
    for (int i = 0; i < kListed; ++i) api::queue_profile_lookup(listed_key(i));
    ASSERT_TRUE(await_requests("/v1/accounts/by-tavikaccountids", 2));
    ASSERT_TRUE(veltra::testing::run_until([] { return api::cached_profile(listed_key(7)).has_value(); }));
    veltra::testing::run_until_idle();
  }
  const auto sent = lookups();
  // A repeat that got through would show as a third lookup or as a larger second one.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].size(), api::kProfileLookupBatch);
  EXPECT_EQ(sent[1].size(), kListed - api::kProfileLookupBatch);
  std::set<std::string> asked;
  // Together with the batch sizes, which add up to 120, a set of 120 different keys means that no
  // key was sent twice.
  for (const auto& batch : sent) asked.insert(batch.begin(), batch.end());
  EXPECT_EQ(asked.size(), static_cast<std::size_t>(kListed)) << "each person once";
}

// Covers the ways out of a lookup: nothing to look up, a group, initials given and an address
// given. Three of the four also carry a name or an account id, which must not be enough.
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
  // No path is named, so a request of any kind to this service fails the test.
  EXPECT_EQ(stand_in().requests("chat_api").size(), 0u);
}

}  // namespace
}  // namespace tavik::components
