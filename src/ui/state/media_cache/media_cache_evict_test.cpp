/*
 * Runs the evict task against a fake page channel and checks what each message does to the copies,
 * the view generations and the log. SetUp seeds two copies and starts the task; page_send then
 * delivers one message and runs the loop until idle, so a test can assert straight afterwards. The
 * copies and generations are global state, which is why both SetUp and TearDown reset them.
 */
#include "src/ui/state/media_cache/media_cache_evict.h"

#include <gtest/gtest.h>

#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"

namespace tavik::media_cache {
namespace {

using veltra::testing::FakeScript;

class MediaCacheEvict : public ::testing::Test {
 protected:
  void SetUp() override {
    veltra::reset_all_global_signals();
    MEDIA_BLOB_URLS.set({{"https://m.example/a.png", "blob:veltra://index.html/1"},
                         {"https://m.example/b.png", "blob:veltra://index.html/2"}});
    scope_.spawn([this]() -> veltra::Task<void> {
      co_await media_cache_evict_task(guard_);
      // Reached only once the evict task has returned, so it tells an ended task from one still
      // waiting.
      ended_ = true;
    });
    veltra::testing::run_until_idle();
  }
  void TearDown() override {
    scope_.cancel_all();
    veltra::reset_all_global_signals();
  }
  void page_send(nlohmann::json value) {
    guard_->page_send(std::move(value));
    veltra::testing::run_until_idle();
  }

  std::shared_ptr<FakeScript> guard_ = std::make_shared<FakeScript>("image guard");
  veltra::testing::LogCapture log_{veltra::log::logger(kImageGuardLogTarget)};
  bool ended_ = false;
  // Declared last and so destroyed first, while guard_ and ended_, which the task uses, still
  // exist.
  veltra::TaskScope scope_;
};

TEST_F(MediaCacheEvict, AnEvictionDropsTheCopyAndTellsItsViews) {
  // Generations are compared with their value before the message, so the test does not depend on
  // where counting starts.
  const std::uint32_t a = media_generation("https://m.example/a.png").peek();
  const std::uint32_t b = media_generation("https://m.example/b.png").peek();
  const std::uint32_t never = media_generation("https://m.example/never.png").peek();
  page_send("evict:https://m.example/a.png");
  EXPECT_EQ(MEDIA_BLOB_URLS.peek(),
            (MediaBlobUrls{{"https://m.example/b.png", "blob:veltra://index.html/2"}}));
  EXPECT_EQ(media_generation("https://m.example/a.png").peek(), a + 1);
  EXPECT_EQ(media_generation("https://m.example/b.png").peek(), b) << "other URLs' views stay";

  // A URL the cache does not hold still makes its views look again.
  page_send("evict:https://m.example/never.png");
  EXPECT_EQ(MEDIA_BLOB_URLS.peek().size(), 1u);
  EXPECT_EQ(media_generation("https://m.example/never.png").peek(), never + 1);
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_FALSE(ended_);
}

TEST_F(MediaCacheEvict, AnythingElseIsADiagnostic) {
  const std::uint32_t b = media_generation("https://m.example/b.png").peek();
  // This is a text that happens to hold JSON, so it is logged as it stands; the object sent last
  // is logged as its JSON.
  page_send(R"({"src":"https://m.example/a.png","kind":"https","dataOrig":"","triesSoFar":"0"})");
  // The prefix match is case-sensitive: "Evict:" is only logged, and b.png keeps its copy and its
  // generation.
  page_send("Evict:https://m.example/b.png");
  page_send(nlohmann::json{{"kind", "blob"}});
  EXPECT_EQ(
      log_.lines(),
      (std::vector<std::string>{
          R"(error [diag-img-error] {"src":"https://m.example/a.png","kind":"https","dataOrig":"","triesSoFar":"0"})",
          "error [diag-img-error] Evict:https://m.example/b.png",
          R"(error [diag-img-error] {"kind":"blob"})",
      }));
  EXPECT_EQ(MEDIA_BLOB_URLS.peek().size(), 2u);
  EXPECT_EQ(media_generation("https://m.example/b.png").peek(), b);
}

TEST_F(MediaCacheEvict, EndsQuietlyWhenTheChannelCloses) {
  guard_->page_drop();
  veltra::testing::run_until_idle();
  EXPECT_TRUE(ended_);
  EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace tavik::media_cache
