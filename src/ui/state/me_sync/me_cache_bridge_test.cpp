/*
 * Plays the page's side of the bridge through a fake script: two asks must give two fetches, and
 * dropping the channel must end the task.
 */
#include "src/ui/state/me_sync/me_cache_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/me_sync/testing/me_sync_fixture.h"

namespace tavik::me_sync {
namespace {

using local_store::load_cached_me;

using MeCacheBridge = MeSyncTest;

TEST_F(MeCacheBridge, EachPageAskRefreshesTheRecordUntilTheChannelEnds) {
  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  bool ended = false;
  veltra::TaskScope scope;
  // The flag is passed as a parameter because a coroutine copies its parameters into its frame,
  // while captures would die with this temporary lambda.
  scope.spawn([](bool* ended) -> veltra::Task<void> {
    co_await install_me_cache_bridge();
    *ended = true;
  }(&ended));
  // The task must have evaluated its script before page_.last() can return it.
  veltra::testing::run_until_idle();
  auto script = page_.last();
  ASSERT_TRUE(script);
  EXPECT_THAT(script->source(), ::testing::HasSubstr("window.__app_refresh_me"));
  EXPECT_THAT(script->source(), ::testing::HasSubstr(R"(try { veltra.send("go"); } catch (_) {})"));

  script->page_send("go");
  script->page_send("go");
  ASSERT_TRUE(veltra::testing::run_until([] { return recorded("/v1/me").size() == 2; }));
  EXPECT_TRUE(local_store::load_cached_me());
  script->page_drop();
  ASSERT_TRUE(veltra::testing::run_until([&] { return ended; }));
}

}  // namespace
}  // namespace tavik::me_sync
