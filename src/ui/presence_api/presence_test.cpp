#include "src/ui/presence_api/presence.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::presence {
namespace {

using nlohmann::json;

using PresenceRequests = api::StandInTest;

// The id and the slug differ on purpose, so the test can tell which of them became the key.
TEST_F(PresenceRequests, ASingleAnswerIsCachedUnderTheIdAskedFor) {
  stand_in().put_state("presence/42",
                       {{"slug", "someone"}, {"tavikaccountid", "tavikaccountid42"}, {"online", true}});
  auto answer = run(fetch_presence_task("42"));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->online());
  EXPECT_EQ(answer->slug(), "someone");

  ASSERT_TRUE(presence_cache_snapshot().contains("42"));
  EXPECT_FALSE(presence_cache_snapshot().contains("someone"));
  EXPECT_EQ(load_presence_cache().at("42").tavikaccountid(), "tavikaccountid42");

  // Persisted: the next start shows it at once.
  veltra::reset_all_global_signals();
  EXPECT_TRUE(PRESENCE_CACHE.peek().entries.at("42").online());
}

TEST_F(PresenceRequests, ABatchMergesEveryNamedResultIntoTheCache) {
  // This entry is cached before the batch, which does not name it, to show that merging keeps what
  // was there.
  stand_in().put_state("presence/7", {{"slug", "7"}, {"online", false}, {"last_seen_unix", 1767225600}});
  ASSERT_TRUE(run(fetch_presence_task("7")));
  stand_in().add_fault({{"path", "/v1/presence/batch"},
                        {"body",
                         {{"results",
                           {{{"slug", "ann"}, {"online", true}},
                            {{"slug", ""}, {"online", true}},
                            {{"slug", "bob"}, {"online", "yes"}},
                            {{"slug", "cy"}, {"online", false}, {"last_seen_unix", 1767225000}}}}}},
                        {"count", 1}});
  run(fetch_presence_batch({"ann", "", "bob", "cy"}));

  const json post = stand_in().requests("chat_api", "/v1/presence/batch").at(0);
  // The slugs go out as given, the empty one included; filtering happens only on the results.
  EXPECT_EQ(json::parse(post.at("body_text").get<std::string>()),
            (json{{"slugs", {"ann", "", "bob", "cy"}}}));
  const PresenceMap cached = load_presence_cache();
  EXPECT_EQ(cached.size(), 3u);
  EXPECT_TRUE(cached.at("ann").online());
  EXPECT_EQ(cached.at("cy").last_seen_unix(), 1767225000);
  EXPECT_EQ(cached.at("7").last_seen_unix(), 1767225600) << "earlier entries stay";
  EXPECT_EQ(presence_cache_snapshot().size(), 3u);

  // The stand-in's own batch answer replaces an entry by its slug.
  stand_in().put_state("presence/ann", {{"slug", "ann"}, {"online", false}});
  run(fetch_presence_batch({"ann"}));
  EXPECT_FALSE(presence_cache_snapshot().at("ann").online());
}

TEST_F(PresenceRequests, FailuresLeaveTheCacheAsItWas) {
  ASSERT_TRUE(run(fetch_presence_task("1")));
  stand_in().add_fault({{"path", "/v1/presence/2"}, {"status", 500}, {"count", 1}});
  // This answer arrives and parses as JSON, but an array is not a record, so it fails in
  // presence_from_json and not in the request.
  stand_in().add_fault({{"path", "/v1/presence/3"}, {"body", "[]"}, {"count", 1}});
  stand_in().add_fault({{"path", "/v1/presence/batch"}, {"status", 503}, {"count", 1}});
  EXPECT_FALSE(run(fetch_presence_task("2")));
  EXPECT_FALSE(run(fetch_presence_task("3")));
  run(fetch_presence_batch({"x"}));
  run(fetch_presence_batch({}));
  // The one entry left is "1", fetched before the faults were set up.
  EXPECT_EQ(presence_cache_snapshot().size(), 1u);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/presence/batch").size(), 1u)
      << "an empty list sends nothing";

  app_client_store::testing::reset_store();
  EXPECT_FALSE(run(fetch_presence_task("1")));
  run(fetch_presence_batch({"x"}));
  // The four are the requests for "1", "2" and "3" and the batch for "x", all sent before the
  // store was reset; the two calls after it add none.
  EXPECT_EQ(stand_in().requests().size(), 4u) << "signed out sends nothing";
}

TEST(PresenceCacheStore, AnUndecodableStoredCacheReadsEmpty) {
  app_client_store::testing::reset_store();
  // Writing raw bytes goes around save_presence_cache, which could only store a well-formed
  // message. This test has no fixture, so it resets the store itself before and after.
  app_client_store::detail::put_bytes(kPresenceCacheKey, std::string("\x0a\xff", 2));
  EXPECT_TRUE(load_presence_cache().empty());
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::presence
