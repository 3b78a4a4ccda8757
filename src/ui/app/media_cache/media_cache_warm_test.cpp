/*
 * Checks which address is bound for a media URL and when a new attempt to copy it starts. The
 * tests count attempts, which ensure_media_cached raises just before it starts the task, so no
 * result of a download matters here. Time comes from a virtual clock, and the global signals are
 * reset around each test because the cache lives in them.
 */
#include "src/ui/app/media_cache/media_cache_warm.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/app/media_cache/media_cache.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::media_cache {
namespace {

class MediaCacheLookups : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }

  veltra::testing::VirtualClock clock_;
};

TEST_F(MediaCacheLookups, TheCopyIsBoundOnlyWhenItIsNotEmpty) {
  MEDIA_CACHE.set(
      {{"https://m.example/a.png", "blob:veltra://index.html/1"}, {"https://m.example/b.png", ""}});
  struct Case {
    std::string url;
    std::string bound;
  };
  // The lookup takes the URL as a whole: "a.png?x=1" misses although "a.png" is held, and comes
  // back unchanged. The entry for "b.png" exists but is empty, so the network URL is bound.
  for (const Case& c : {Case{"", ""}, Case{"https://m.example/a.png", "blob:veltra://index.html/1"},
                        Case{"https://m.example/b.png", "https://m.example/b.png"},
                        Case{"https://m.example/a.png?x=1", "https://m.example/a.png?x=1"},
                        Case{"blob:veltra://index.html/9", "blob:veltra://index.html/9"}}) {
    EXPECT_EQ(cached_media_url(c.url), c.bound) << c.url;
  }
}

TEST_F(MediaCacheLookups, AUrlIsTriedAtMostOnceAMinute) {
  ensure_media_cached("https://m.example/a.png");
  ensure_media_cached("https://m.example/a.png");
  EXPECT_EQ(testing::media_cache_attempts(), 1u) << "two views in one frame start one attempt";

  // One millisecond short of the cool-down, the elapsed time is still less than the limit and the
  // call is refused.
  clock_.advance(kMediaRefetchCooldownMs - 1);
  ensure_media_cached("https://m.example/a.png");
  EXPECT_EQ(testing::media_cache_attempts(), 1u);
  ensure_media_cached("https://m.example/b.png");
  EXPECT_EQ(testing::media_cache_attempts(), 2u) << "each URL has a cool-down of its own";

  // Now exactly the cool-down has passed since the first attempt, which is no longer less than the
  // limit. This also shows that the refused call a millisecond earlier did not restart the wait.
  // The total is 3: two for a.png and one for b.png.
  clock_.advance(1);
  ensure_media_cached("https://m.example/a.png");
  EXPECT_EQ(testing::media_cache_attempts(), 3u);
  // The cool-down runs from the newest attempt.
  clock_.advance(kMediaRefetchCooldownMs - 1);
  // Only the cool-down less one millisecond has passed since the second attempt for a.png, though
  // nearly two cool-downs since the first. Measured from the first, this call would start a fourth
  // attempt.
  ensure_media_cached("https://m.example/a.png");
  EXPECT_EQ(testing::media_cache_attempts(), 3u);
}

TEST_F(MediaCacheLookups, HeldCopiesAndPageAddressesAreNeverFetched) {
  MEDIA_CACHE.set(
      {{"https://m.example/held.png", "blob:veltra://index.html/1"}, {"https://m.example/evicted.png", ""}});
  for (const char* url : {"", "https://m.example/held.png", "blob:veltra://index.html/2",
                          "data:image/png;base64,AAAA", "data:audio/webm;base64,AAAA"}) {
    ensure_media_cached(url);
  }
  // One check covers all five inputs, since a single attempt for any of them would raise the
  // shared count.
  EXPECT_EQ(testing::media_cache_attempts(), 0u);
  ensure_media_cached("https://m.example/evicted.png");
  EXPECT_EQ(testing::media_cache_attempts(), 1u) << "an empty copy counts as absent";
}

TEST_F(MediaCacheLookups, SignOutForgetsTheAttempts) {
  ensure_media_cached("https://m.example/a.png");
  veltra::reset_all_global_signals();
  ensure_media_cached("https://m.example/a.png");
  EXPECT_EQ(testing::media_cache_attempts(), 1u) << "a new account starts without a cool-down";
}

}  // namespace
}  // namespace tavik::media_cache
