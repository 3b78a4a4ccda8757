/*
 * Drives the media cache through a small page of image views, with fake scripts standing for the
 * page's downloads. Setting SHOWN and settling mounts views, which ask for copies as they render;
 * each attempt adds one script to the document, so the script count tells how many attempts were
 * started. A test answers through page_send and settles again to see what the views draw. Time
 * moves by dom.advance, which makes the cool-down exact to the millisecond.
 */
#include "src/ui/state/media_cache/media_cache_warm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/media_cache/media_cache_evict.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/html.h"

namespace tavik::media_cache {
namespace {

using ::testing::HasSubstr;
using veltra::testing::FakeScript;
using veltra::testing::TestDom;

// A page of image views, one per URL; each counts its renders.
inline veltra::GlobalSignal<std::vector<std::string>> SHOWN{[] { return std::vector<std::string>{}; }};
// Written while the views render and read by the tests through peek, so that counting does not
// itself subscribe a view and cause another render.
inline veltra::GlobalSignal<std::map<std::string, int>> RENDERS{[] { return std::map<std::string, int>{}; }};
// The slot (and key) of the first view: raising it with one URL fewer drops
// the first view and keeps the others as they are.
inline veltra::GlobalSignal<int> FIRST_SLOT{[] { return 0; }};

struct ViewProps {
  std::string url;
  int slot = 0;
  bool operator==(const ViewProps&) const = default;
};

// The call to media_cached_src both picks the address to draw and asks for a copy when there is
// none, so rendering is all it takes to start an attempt.
veltra::Element ImageView(const ViewProps& p) {
  using namespace veltra::html;
  RENDERS.with_mut([&](auto& counts) { ++counts[p.url]; });
  return img({id("img-" + std::to_string(p.slot)), src(media_cached_src(p.url))});
}

veltra::Element Page() {
  std::vector<veltra::Element> views;
  // Keys follow the slot, not the URL: with FIRST_SLOT at 1 and one URL the only key is "1", which
  // matches the second view of an earlier two-view page, and the view keyed "0" goes.
  int slot = FIRST_SLOT.read();
  for (const std::string& url : SHOWN.read()) {
    views.push_back(veltra::component(ImageView, {url, slot}, veltra::Key{std::to_string(slot)}));
    ++slot;
  }
  return veltra::html::div({}, veltra::fragment(std::move(views)));
}

constexpr const char* kA = "https://m.example/a.png";
constexpr const char* kB = "https://m.example/b.png";

class MediaCache : public ::testing::Test {
 protected:
  // The signals and attempt times are global, so a leftover copy or cool-down would change the
  // next test's script count.
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }

  // Tells a view that is not mounted from one that is mounted without a src, so that a failed
  // check shows which it was.
  static std::string shown(TestDom& dom, int slot) {
    const auto view = dom.find_by_id("img-" + std::to_string(slot));
    if (!view) return "(no view)";
    return dom.attribute(*view, "src").value_or("(none)");
  }
  // Re-renders every view, as any change of the page would.
  static void rerender(TestDom& dom) {
    std::vector<std::string> urls = SHOWN.peek();
    // Emptying the list and settling unmounts the views, so filling it again runs each view
    // function even though its props are equal. Setting the same list at once could leave them
    // undrawn.
    SHOWN.set({});
    dom.settle();
    SHOWN.set(std::move(urls));
    dom.settle();
  }
  static int renders(const std::string& url) {
    auto found = RENDERS.peek().find(url);
    return found == RENDERS.peek().end() ? 0 : found->second;
  }
};

TEST_F(MediaCache, ViewsOfOneNewUrlStartOneCopyAndShowItWhenItComes) {
  SHOWN.set({kA, kA});
  TestDom dom(Page);
  ASSERT_EQ(dom.document().scripts().size(), 1u) << "two views in one frame start one script";
  FakeScript& script = *dom.document().scripts()[0];
  EXPECT_THAT(script.source(), HasSubstr("window.__app_resumable_dl"));
  EXPECT_THAT(script.source(), HasSubstr("const url = \"https://m.example/a.png\";"));
  EXPECT_EQ(shown(dom, 0), kA);
  EXPECT_EQ(shown(dom, 1), kA);

  // One answer serves both views: the copy is stored under the URL and the URL's generation is
  // raised, which renders each view that reads it.
  script.page_send("blob:veltra://index.html/1");
  dom.settle();
  EXPECT_EQ(shown(dom, 0), "blob:veltra://index.html/1");
  EXPECT_EQ(shown(dom, 1), "blob:veltra://index.html/1");
  EXPECT_EQ(MEDIA_BLOB_URLS.peek().at(kA), "blob:veltra://index.html/1");

  // A held copy starts nothing, however often it is shown.
  rerender(dom);
  EXPECT_EQ(dom.document().scripts().size(), 1u);
}

TEST_F(MediaCache, CachingOneUrlReRendersItsViewsAndNoOthers) {
  SHOWN.set({kA, kB});
  TestDom dom(Page);
  ASSERT_EQ(dom.document().scripts().size(), 2u);
  // The counts are taken after the first settle, so the checks below measure only what the answer
  // causes.
  const int a_before = renders(kA);
  const int b_before = renders(kB);

  dom.document().scripts()[0]->page_send("blob:veltra://index.html/1");
  dom.settle();
  EXPECT_EQ(renders(kA), a_before + 1);
  EXPECT_EQ(renders(kB), b_before);
  EXPECT_EQ(shown(dom, 0), "blob:veltra://index.html/1");
  EXPECT_EQ(shown(dom, 1), kB);
}

TEST_F(MediaCache, AFailedUrlIsRetriedOnlyAfterTheCoolDown) {
  SHOWN.set({kA});
  TestDom dom(Page);
  ASSERT_EQ(dom.document().scripts().size(), 1u);
  // An empty answer is still an answer: the attempt is settled, its time stays and the cool-down
  // runs.
  dom.document().scripts()[0]->page_send("");
  dom.settle();
  EXPECT_EQ(shown(dom, 0), kA);
  EXPECT_TRUE(MEDIA_BLOB_URLS.peek().empty());

  // At 59,999 ms the elapsed time is still below 60,000 and the render starts nothing; the one
  // further millisecond below makes it 60,000, which is no longer below the limit.
  dom.advance(kMediaRefetchCooldownMs - 1);
  rerender(dom);
  EXPECT_EQ(dom.document().scripts().size(), 1u);

  dom.advance(1);
  EXPECT_EQ(dom.document().scripts().size(), 1u) << "time alone starts nothing";
  rerender(dom);
  ASSERT_EQ(dom.document().scripts().size(), 2u) << "the first render after the cool-down retries";
  dom.document().scripts()[1]->page_send("blob:veltra://index.html/2");
  dom.settle();
  EXPECT_EQ(shown(dom, 0), "blob:veltra://index.html/2");
}

TEST_F(MediaCache, AnswersThatAreNoLocalCopyChangeNothing) {
  SHOWN.set({kA});
  TestDom dom(Page);
  const int before = renders(kA);
  FakeScript& script = *dom.document().scripts()[0];
  // A network address, a value that is not a text and a closed channel must all leave the map and
  // the generation as they were, so the view is not even rendered again.
  script.page_send("https://evil.example/x.png");
  script.page_send(42);
  script.page_drop();
  dom.settle();
  EXPECT_EQ(shown(dom, 0), kA);
  EXPECT_TRUE(MEDIA_BLOB_URLS.peek().empty());
  EXPECT_EQ(renders(kA), before);
}

TEST_F(MediaCache, AnEvictedCopyFallsBackAndIsCopiedAgainAfterTheOldCoolDown) {
  SHOWN.set({kA});
  TestDom dom(Page);
  dom.document().scripts()[0]->page_send("blob:veltra://index.html/1");
  dom.settle();
  ASSERT_EQ(shown(dom, 0), "blob:veltra://index.html/1");

  auto guard = std::make_shared<FakeScript>("image guard");
  veltra::TaskScope scope;
  scope.spawn(media_cache_evict_task(guard));
  // The cool-down counts from the first attempt, not from the eviction: 30,000 ms here blocks the
  // retry when the evicted view renders, and the 30,000 ms added below completes the 60,000.
  dom.advance(30'000);
  guard->page_send(std::string("evict:") + kA);
  dom.settle();
  EXPECT_EQ(shown(dom, 0), kA) << "the next render shows the network URL";
  EXPECT_EQ(dom.document().scripts().size(), 1u) << "the first attempt's cool-down still runs";

  dom.advance(30'000);
  rerender(dom);
  EXPECT_EQ(dom.document().scripts().size(), 2u);
  // The evict task is still waiting on its open channel, so it has to be stopped here.
  scope.cancel_all();
}

TEST_F(MediaCache, EmptyAndPageAddressesPassThroughUntouched) {
  SHOWN.set({"", "blob:veltra://index.html/9", "data:image/png;base64,AAAA"});
  TestDom dom(Page);
  EXPECT_EQ(shown(dom, 0), "");
  EXPECT_EQ(shown(dom, 1), "blob:veltra://index.html/9");
  EXPECT_EQ(shown(dom, 2), "data:image/png;base64,AAAA");
  EXPECT_TRUE(dom.document().scripts().empty());
  // These addresses return before anything is recorded, so they do not count as attempts either.
  EXPECT_EQ(testing::media_cache_attempts(), 0u);
}

TEST_F(MediaCache, TheUrlIsQuotedIntoTheScript) {
  SHOWN.set({"https://m.example/a\".png?q=</script>"});
  TestDom dom(Page);
  ASSERT_EQ(dom.document().scripts().size(), 1u);
  EXPECT_THAT(dom.document().scripts()[0]->source(),
              HasSubstr(R"(const url = "https://m.example/a\".png?q=\u003c/script>";)"));
}

TEST_F(MediaCache, AViewThatGoesBeforeTheAnswerStopsItsCopyAndLeavesNoCoolDown) {
  SHOWN.set({kA});
  TestDom dom(Page);
  FakeScript& first = *dom.document().scripts()[0];
  // Unmounting the view stops its task before the page answers, and that erases the attempt time.
  // The answer sent next finds nobody to store it.
  SHOWN.set({});
  dom.settle();
  first.page_send("blob:veltra://index.html/1");
  dom.settle();
  EXPECT_TRUE(MEDIA_BLOB_URLS.peek().empty()) << "the task went with its view";

  SHOWN.set({kA});
  dom.settle();
  // No time has been advanced, so a second script can only mean that the cool-down was dropped.
  ASSERT_EQ(dom.document().scripts().size(), 2u) << "shown again, the URL is asked for at once";
  dom.document().scripts()[1]->page_send("blob:veltra://index.html/2");
  dom.settle();
  EXPECT_EQ(shown(dom, 0), "blob:veltra://index.html/2");
}

TEST_F(MediaCache, AViewStillShowingTheUrlAsksAgainWhenTheViewThatAskedGoes) {
  // The first view asks; the second, drawn while the ask is under way, waits
  // for it. The first goes before the page answers (a screen left at once).
  SHOWN.set({kA, kA});
  TestDom dom(Page);
  ASSERT_EQ(dom.document().scripts().size(), 1u);
  FakeScript& first = *dom.document().scripts()[0];
  // Both signals are set before settling, so that slot 0 goes and slot 1 stays. With SHOWN alone
  // changed, slot 0 would stay and the view that asked would live on.
  FIRST_SLOT.set(1);
  SHOWN.set({kA});
  dom.settle();
  ASSERT_EQ(shown(dom, 0), "(no view)");
  ASSERT_EQ(shown(dom, 1), kA);
  first.page_send("blob:veltra://index.html/1");
  dom.settle();
  // The stopped attempt raised the URL's generation, which renders the remaining view; it finds no
  // attempt time and asks.
  ASSERT_EQ(dom.document().scripts().size(), 2u) << "the view left showing the URL asks for it";
  dom.document().scripts()[1]->page_send("blob:veltra://index.html/2");
  dom.settle();
  EXPECT_EQ(shown(dom, 1), "blob:veltra://index.html/2");

  // An answered failure still waits out the cool-down, whoever showed it.
  SHOWN.set({kB, kB});
  // FIRST_SLOT is still 1, so these views have slots 1 and 2; setting it to 2 below drops the one
  // in slot 1.
  dom.settle();
  ASSERT_EQ(dom.document().scripts().size(), 3u);
  dom.document().scripts()[2]->page_send("");
  dom.settle();
  FIRST_SLOT.set(2);
  SHOWN.set({kB});
  dom.settle();
  rerender(dom);
  EXPECT_EQ(dom.document().scripts().size(), 3u);
  EXPECT_EQ(shown(dom, 2), kB);
}

TEST_F(MediaCache, TheWipesBumpSendsShownCopiesBackToTheNetwork) {
  SHOWN.set({kA});
  TestDom dom(Page);
  dom.document().scripts()[0]->page_send("blob:veltra://index.html/1");
  dom.settle();
  ASSERT_EQ(shown(dom, 0), "blob:veltra://index.html/1");

  // Emptying the map alone tells nobody: views peek it.
  MEDIA_BLOB_URLS.set({});
  dom.settle();
  EXPECT_EQ(shown(dom, 0), "blob:veltra://index.html/1");
  // Raising the generations makes the views look at the map again, and with the copy gone they
  // draw the network URL.
  bump_all_media_generations();
  dom.settle();
  EXPECT_EQ(shown(dom, 0), kA);
}

TEST_F(MediaCache, SignOutForgetsTheAttempts) {
  veltra::TaskScope scope;
  // Makes the scope current, so that the attempts are spawned in it and cancel_all can stop them,
  // rather than in the session's scope.
  veltra::TaskScope::Enter in(scope);
  ensure_media_cached(kA);
  // The reset clears the counter along with the times, so a count of 1 is the second call alone; 0
  // would mean that the old time had blocked it.
  veltra::reset_all_global_signals();
  ensure_media_cached(kA);
  EXPECT_EQ(testing::media_cache_attempts(), 1u) << "a new account starts without a cool-down";
  scope.cancel_all();
}

}  // namespace
}  // namespace tavik::media_cache
