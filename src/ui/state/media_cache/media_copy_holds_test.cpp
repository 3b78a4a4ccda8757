#include "src/ui/state/media_cache/media_copy_holds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/html.h"

namespace tavik::media_cache {
namespace {

using ::testing::HasSubstr;
using veltra::testing::TestDom;

// A list of rows, each showing one URL's picture and holding its copy.
inline veltra::GlobalSignal<std::vector<std::string>> HELD_ROWS{[] { return std::vector<std::string>{}; }};

struct HeldRowProps {
  std::string url;
  bool operator==(const HeldRowProps&) const = default;
};

veltra::Element HeldRow(const HeldRowProps& p) {
  use_media_copy_hold(p.url);
  return veltra::html::img({veltra::html::src(media_cached_src(p.url))});
}

veltra::Element HeldRows() {
  std::vector<veltra::Element> rows;
  int slot = 0;
  for (const std::string& url : HELD_ROWS.read())
    rows.push_back(veltra::component(HeldRow, HeldRowProps{url}, veltra::Key{std::to_string(slot++)}));
  return veltra::html::div({}, veltra::fragment(std::move(rows)));
}

constexpr const char* kHeldA = "https://m.example/a.png";
constexpr const char* kHeldB = "https://m.example/b.png";
constexpr const char* kHeldCopyA = "blob:veltra://index.html/a";

class MediaCopyHolds : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }

  // Shows `urls` and answers the copy of A to the first script that asks for it.
  static void show_with_copy(TestDom& dom, std::vector<std::string> urls) {
    HELD_ROWS.set(std::move(urls));
    dom.settle();
    for (const auto& script : dom.document().scripts()) {
      if (script->source().find(std::string("const url = \"") + kHeldA) != std::string::npos &&
          !MEDIA_BLOB_URLS.peek().contains(kHeldA)) {
        script->page_send(kHeldCopyA);
        dom.settle();
      }
    }
  }
  static int revokes(TestDom& dom) {
    int count = 0;
    for (const auto& script : dom.document().scripts())
      count += script->source().starts_with("URL.revokeObjectURL(") ? 1 : 0;
    return count;
  }
};

TEST_F(MediaCopyHolds, TheLastRowToGoLetsTheCopyGoAndShowingItAgainCopiesAtOnce) {
  TestDom dom(HeldRows);
  show_with_copy(dom, {kHeldA, kHeldA, kHeldB});
  ASSERT_EQ(MEDIA_BLOB_URLS.peek().at(kHeldA), kHeldCopyA);
  EXPECT_EQ(testing::media_copy_holds(kHeldA), 2u);

  // One of the two rows goes: the other still shows the copy.
  HELD_ROWS.set({kHeldA, kHeldB});
  dom.settle();
  dom.advance(kMediaCopyReleaseMs * 2);
  EXPECT_EQ(MEDIA_BLOB_URLS.peek().at(kHeldA), kHeldCopyA);
  EXPECT_EQ(revokes(dom), 0);

  // The chat is left: after the grace time the page revokes the copy.
  HELD_ROWS.set({});
  dom.settle();
  dom.advance(kMediaCopyReleaseMs - 1);
  EXPECT_EQ(revokes(dom), 0);
  dom.advance(1);
  EXPECT_FALSE(MEDIA_BLOB_URLS.peek().contains(kHeldA));
  ASSERT_EQ(revokes(dom), 1);
  // The page's cache may evict the copy from now on.
  EXPECT_EQ(dom.document().scripts().back()->source(),
            "URL.revokeObjectURL(\"blob:veltra://index.html/a\");\n"
            "window.__app_media_copies_in_use?.delete(\"https://m.example/a.png\");");
  EXPECT_EQ(testing::media_copy_holds(kHeldA), 0u);

  // Opened again within the cool-down of the first ask: read from the page's storage at once.
  const std::size_t scripts = dom.document().scripts().size();
  HELD_ROWS.set({kHeldA});
  dom.settle();
  ASSERT_EQ(dom.document().scripts().size(), scripts + 1);
  EXPECT_THAT(dom.document().scripts().back()->source(), HasSubstr("window.__app_resumable_dl"));
}

TEST_F(MediaCopyHolds, ARowDrawnAnewWithinTheGraceTimeKeepsTheCopy) {
  TestDom dom(HeldRows);
  show_with_copy(dom, {kHeldA});
  HELD_ROWS.set({});
  dom.settle();
  dom.advance(kMediaCopyReleaseMs / 2);
  HELD_ROWS.set({kHeldA});
  dom.settle();
  dom.advance(kMediaCopyReleaseMs * 2);
  EXPECT_EQ(MEDIA_BLOB_URLS.peek().at(kHeldA), kHeldCopyA);
  EXPECT_EQ(revokes(dom), 0);

  // A row that shows another URL now moves its hold.
  HELD_ROWS.set({kHeldB});
  dom.settle();
  dom.advance(kMediaCopyReleaseMs);
  EXPECT_FALSE(MEDIA_BLOB_URLS.peek().contains(kHeldA));
  EXPECT_EQ(testing::media_copy_holds(kHeldB), 1u);
}

TEST_F(MediaCopyHolds, OnlyThePagesOwnCopiesAreRevokedAndTheyAreQuoted) {
  EXPECT_EQ(revoke_copy_script(kHeldA, "https://m.example/a.png"), std::nullopt);
  EXPECT_EQ(revoke_copy_script(kHeldA, ""), std::nullopt);
  EXPECT_EQ(revoke_copy_script("https://m.example/\");alert(2);//", "blob:x\");alert(1);//</script>"),
            "URL.revokeObjectURL(\"blob:x\\\");alert(1);//\\u003c/script>\");\n"
            "window.__app_media_copies_in_use?.delete(\"https://m.example/\\\");alert(2);//\");");
}

}  // namespace
}  // namespace tavik::media_cache
