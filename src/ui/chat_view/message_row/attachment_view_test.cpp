/*
 * Draws attachments in a test DOM, clicks them and reads back keys, attributes, texts, started
 * scripts and held copies. The file viewer's request and the media cache's blob URLs are global
 * state that outlives a DOM, so the fixture resets the global signals after each test, and loops
 * inside a test close the viewer or use a URL of their own for each case. Whether a click played
 * or opened an attachment is told by the viewer's request: playing leaves it unset.
 */
#include "src/ui/chat_view/message_row/attachment_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "src/ui/chat_view/av1_fallback_video/testing/offline_clips.h"
#include "src/ui/file_viewer/file_viewer_request.h"
#include "src/ui/state/media_cache/cache_media_blob.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/media_cache/media_copy_holds.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {
namespace {

using veltra::testing::TestDom;

// The props of Host, in the order of attachment_view's arguments, so a case reads as a braced
// list: Shown{true, 0, {url, mime, name, size}}.
struct Shown {
  bool compact = false;
  std::size_t index = 0;
  body_markers::FileAttachment file;
  bool operator==(const Shown&) const = default;
};

veltra::Element Host(const Shown& s) {
  using namespace veltra::html;
  return div({}, attachment_view(s.compact, s.index, s.file));
}

class AttachmentViewTest : public ::testing::Test {
 protected:
  // Without this a viewer request or a blob URL left by one test would still be there for the
  // next.
  void TearDown() override { veltra::reset_all_global_signals(); }
};

// Each case is drawn at index 3 and its node looked up by key, so a wrong kind already fails at
// the ASSERT. The file photo.jpg sent as video/mp4 is a picture because attachment_kind asks for
// pictures first. Video/AV1 fails the case-sensitive MIME test, so x.webm is a video by its name
// alone, while x.bin passes no test and ends as a file.
TEST_F(AttachmentViewTest, KindKeyAndElementFollowTheMimeTypeAndName) {
  struct Case {
    const char* what;
    bool compact;
    std::string mime, name;
    std::string key;     // the node's key, for index 3
    std::string marker;  // its data-attachment
  } cases[] = {
      {"name suffix lower-cased", false, "application/octet-stream", "Clip.MOV", "att-vid-3", "video"},
      {"pictures win over video", false, "video/mp4", "photo.jpg", "att-img-3", "picture"},
      {"capitalised MIME with a video name", false, "Video/AV1", "x.webm", "att-vid-3", "video"},
      {"capitalised MIME without a video name", false, "Video/AV1", "x.bin", "att-file-3", "file"},
      {"av1 with codecs is an ordinary video", false, "video/av1; codecs=av01", "c.bin", "att-vid-3",
       "video"},
      {"compact video is the tile", true, "video/mp4", "v.mp4", "att-vid-3", "tile"},
      {"compact av1 is the tile", true, "video/av1", "c.tva1", "att-vid-3", "tile"},
      {"flac without MIME", false, "", "song.flac", "att-aud-3", "audio"},
      {"audio MIME", false, "audio/mp4", "voice", "att-aud-3", "audio"},
      {"pdf", false, "application/pdf", "r.pdf", "att-file-3", "file"},
      {"compact does not change pictures", true, "image/png", "a", "att-img-3", "picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDom dom(Host, Shown{c.compact, 3, {"https://m.test/f", c.mime, c.name, "2 MB"}});
    const auto node = dom.find_by_key(c.key);
    ASSERT_TRUE(node);
    EXPECT_EQ(dom.attribute(*node, "data-attachment"), c.marker);
  }
}

TEST_F(AttachmentViewTest, TileAndChipShowTheirTextsAndMediaLoadNothingForTiles) {
  TestDom tile(Host, Shown{true, 0, {"https://m.test/v.mp4", "video/mp4", "v.mp4", "1 MB"}});
  const auto t = tile.find_by_key("att-vid-0");
  ASSERT_TRUE(t);
  // The tile's only text is the play sign; the file name is found in its title.
  EXPECT_EQ(tile.text(*t), "\u25B6");
  EXPECT_EQ(tile.attribute(*t, "title"), "v.mp4");
  EXPECT_EQ(tile.style(*t, "width"), "80px");

  TestDom chip(Host, Shown{false, 1, {"https://m.test/r.pdf", "application/pdf", "report.pdf", "1.2 MB"}});
  const auto c = chip.find_by_key("att-file-1");
  ASSERT_TRUE(c);
  // The text of the nested nodes is joined without spaces: the sign, the name, then the
  // attachment's fourth field, here a size.
  EXPECT_EQ(chip.text(*c), "\U0001F4CEreport.pdf1.2 MB");
}

TEST_F(AttachmentViewTest, OpeningPassesTheNetworkUrlMimeAndName) {
  struct Case {
    bool compact;
    std::string mime, name, key;
  } cases[] = {
      {false, "image/png", "a.png", "att-img-0"},
      {true, "video/av1", "clip.tva1", "att-vid-0"},
      {false, "application/zip", "bundle.zip", "att-file-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Clears the request of the case before, so that the check below can pass only through this
    // case's own click.
    file_viewer::close_file_viewer();
    TestDom dom(Host, Shown{c.compact, 0, {"https://m.test/x", c.mime, c.name, "1 KB"}});
    dom.click(*dom.find_by_key(c.key));
    const auto& open = file_viewer::FILE_VIEWER_REQUEST.peek();
    ASSERT_TRUE(open);
    // The picture is drawn from whatever address the cache gives, yet its click carries file.url,
    // so the viewer is handed the network address in all three cases.
    EXPECT_EQ(*open, (file_viewer::FileViewerRequest{"https://m.test/x", c.mime, c.name}));
  }
}

// An AV1 clip is a poster that downloads nothing until played; played, it
// is the canvas player, whose task asks for the clip.
TEST_F(AttachmentViewTest, AnAv1ClipIsAPosterThenPlaysInTheCanvasPlayerUnlessCompact) {
  const av1_fallback_video::testing::OfflineClips clips;
  // Held by reference, as the same list is read twice: empty before the click, with one URL after
  // it.
  const std::vector<std::string>& asked = clips.asked();
  {
    TestDom dom(Host, Shown{false, 2, {"https://m.test/c.tva1", "video/av1", "c.tva1", "1 KB"}});
    const auto poster = dom.find_by_key("att-vid-2");
    ASSERT_TRUE(poster);
    EXPECT_EQ(dom.attribute(*poster, "data-clip-poster"), "1");
    EXPECT_EQ(dom.attribute(*poster, "title"), "c.tva1");
    EXPECT_FALSE(dom.find_by_attribute("data-av1-player", "1"));
    EXPECT_TRUE(asked.empty()) << "nothing downloaded before the clip plays";
    dom.click(*poster);
    EXPECT_FALSE(file_viewer::FILE_VIEWER_REQUEST.peek()) << "playing is not opening";
    const auto box = dom.find_by_attribute("data-av1-player", "1");
    ASSERT_TRUE(box);
    EXPECT_EQ(dom.attribute(*box, "title"), "c.tva1");
    EXPECT_EQ(asked, std::vector<std::string>{"https://m.test/c.tva1"});
    EXPECT_FALSE(dom.find_by_attribute("data-attachment", "tile"));
    // A click on the player itself must not open the viewer either, unlike one on the compact
    // tile, which carries open_action.
    dom.click(*box);
    EXPECT_FALSE(file_viewer::FILE_VIEWER_REQUEST.peek());
  }
}

// A clip shows its poster, and makes no video element (no player), until
// the user plays it; then the video element plays at once.
TEST_F(AttachmentViewTest, AClipIsAPosterUntilItIsPlayed) {
  const std::string url = "https://m.test/v.mp4";
  TestDom dom(Host, Shown{false, 0, {url, "video/mp4", "v.mp4", "1 MB"}});
  auto poster = dom.find_by_key("att-vid-0");
  ASSERT_TRUE(poster);
  EXPECT_EQ(dom.attribute(*poster, "data-clip-poster"), "1");
  EXPECT_EQ(dom.attribute(*poster, "title"), "v.mp4");
  EXPECT_EQ(dom.attribute(*poster, "src"), std::nullopt);
  // A copy is asked for by running a script in the document, so an empty list shows that the
  // poster has not started one.
  EXPECT_TRUE(dom.document().scripts().empty()) << "no copy is asked for before the clip plays";

  dom.click(*poster);
  // Poster and video element share one key, so the node is looked up again to reach the element
  // that took the poster's place.
  const auto shown = dom.find_by_key("att-vid-0");
  ASSERT_TRUE(shown);
  EXPECT_EQ(dom.attribute(*shown, "data-clip-poster"), std::nullopt);
  EXPECT_EQ(dom.attribute(*shown, "src"), std::nullopt) << "it waits for the copy";
  EXPECT_EQ(dom.attribute(*shown, "autoplay"), "true");
  EXPECT_EQ(dom.attribute(*shown, "preload"), "metadata");
  EXPECT_FALSE(file_viewer::FILE_VIEWER_REQUEST.peek()) << "playing is not opening";
}

// A played video or audio is fetched once: the page's copy is what it plays
// from. The element waits without a source while the copy is under way and
// binds it when it lands; when the page makes none, the element plays the
// network address. Fetches count the copy scripts started and a network
// address bound. The element keeps its source when the row draws again.
TEST_F(AttachmentViewTest, APlayedVideoOrAudioIsFetchedOnceAsTheCopyItPlaysFrom) {
  // The ways in which the page can end a copy script: with a blob URL, with an empty answer, or
  // with none at all. The numeric value also goes into the URL below.
  enum class Page { Copies, AnswersEmpty, Drops };
  for (const auto& [mime, name, key] :
       {std::tuple{"video/mp4", "v.mp4", "att-vid-0"}, std::tuple{"audio/mp4", "a.m4a", "att-aud-0"}}) {
    for (const Page page : {Page::Copies, Page::AnswersEmpty, Page::Drops}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(static_cast<int>(page)));
      const std::string url = std::string("https://m.test/") + std::to_string(static_cast<int>(page)) + name;
      // The cache's own script text for this URL is the yardstick: counting the scripts with the
      // same source leaves out any others in the document.
      const std::optional<std::string> script = media_cache::cache_media_blob_script(url);
      ASSERT_TRUE(script);
      TestDom dom(Host, Shown{false, 0, {url, mime, name, "200 MB"}});
      auto copies = [&dom, &script] {
        std::size_t n = 0;
        for (const auto& s : dom.document().scripts()) n += s->source() == *script;
        return n;
      };
      // Finds the node anew on each call, since the click replaces the poster with another element
      // under the same key.
      auto src = [&dom, key] { return dom.attribute(*dom.find_by_key(key), "src"); };
      dom.click(*dom.find_by_key(key));
      EXPECT_EQ(copies(), 1u);
      EXPECT_EQ(src(), std::nullopt);
      // The click has just started the copy, so its script is the last in the document.
      auto& copy = *dom.document().scripts().back();
      if (page == Page::Copies) copy.page_send("blob:copy");
      if (page == Page::AnswersEmpty) copy.page_send("");
      if (page == Page::Drops) copy.page_drop();
      // Lets the answer pass through the cache and redraw the element before the source is read.
      dom.settle();
      const std::string want = page == Page::Copies ? "blob:copy" : url;
      EXPECT_EQ(src(), want);
      // Adds up the fetches of the file. With a blob URL, one script and no network source make 1;
      // with an empty or dropped answer, one script and the bound network address make 1 + 1 = 2.
      EXPECT_EQ(copies() + (want == url ? 1 : 0), page == Page::Copies ? 1u : 2u);
      // Another copy landing later does not start the element over.
      media_cache::MEDIA_BLOB_URLS.with_mut(
          [&](media_cache::MediaBlobUrls& all) { all[url] = "blob:later"; });
      // The element asks the cache for a source only while it has none or its URL changes, so
      // neither the new map entry nor this notice may alter src.
      media_cache::note_media_cached(url);
      dom.settle();
      EXPECT_EQ(src(), want);
    }
  }
}

// The page keeps a copy's bytes while its "blob:" URL lives: pictures,
// played clips and audio hold their copies while their row shows them;
// posters, tiles and chips hold none.
TEST_F(AttachmentViewTest, ShownMediaHoldTheirCopiesWhileTheRowShowsThem) {
  struct Case {
    bool compact;
    std::string mime, name;
    std::size_t holds;
    const char* played = nullptr;  // the key clicked first
  } cases[] = {
      {false, "image/png", "a.png", 1},
      {false, "video/mp4", "v.mp4", 0},
      {false, "video/mp4", "v.mp4", 1, "att-vid-0"},
      {false, "audio/mp4", "a.m4a", 0},
      {false, "audio/mp4", "a.m4a", 1, "att-aud-0"},
      {true, "video/mp4", "v.mp4", 0},
      {false, "application/pdf", "r.pdf", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.compact ? " compact" : "") + (c.played ? " played" : ""));
    const std::string url = "https://m.test/" + c.name;
    {
      // Lives in a block of its own, so that the row is gone when the holds are counted a second
      // time.
      TestDom dom(Host, Shown{c.compact, 0, {url, c.mime, c.name, "1 KB"}});
      if (c.played) dom.click(*dom.find_by_key(c.played));
      EXPECT_EQ(media_cache::testing::media_copy_holds(url), c.holds);
    }
    EXPECT_EQ(media_cache::testing::media_copy_holds(url), 0u) << "the row went";
  }
}

// No media element is drawn before the user plays it: one starts the web
// engine's media framework and reads the file at once. Played, the element
// plays at once.
TEST_F(AttachmentViewTest, VideoAndAudioArePostersWithoutMediaElementsUntilPlayed) {
  for (const auto& [mime, name, key, tag] : {std::tuple{"video/mp4", "v.mp4", "att-vid-0", "<video"},
                                             std::tuple{"audio/mp4", "a.m4a", "att-aud-0", "<audio"}}) {
    SCOPED_TRACE(name);
    TestDom dom(Host, Shown{false, 0, {std::string("https://m.test/") + name, mime, name, "1 MB"}});
    const auto poster = dom.find_by_key(key);
    ASSERT_TRUE(poster);
    // Searches the poster's whole HTML, so a media element nested inside it would be found too.
    EXPECT_EQ(dom.html(*poster).find("<video"), std::string::npos);
    EXPECT_EQ(dom.html(*poster).find("<audio"), std::string::npos);
    EXPECT_EQ(dom.attribute(*poster, "title"), name);
    // Kept to check that playing does not change the marker, for example "audio" on both the
    // poster and the element.
    const auto marker = dom.attribute(*poster, "data-attachment");
    dom.click(*poster);
    const auto element = dom.find_by_key(key);
    ASSERT_TRUE(element);
    // Searching backwards from position 0 is a starts-with test: the keyed node must itself be the
    // media element, not a wrapper around it.
    EXPECT_EQ(dom.html(*element).rfind(tag, 0), 0u) << dom.html(*element);
    EXPECT_EQ(dom.attribute(*element, "autoplay"), "true");
    EXPECT_EQ(dom.attribute(*element, "data-attachment"), marker);
  }
}

// Host draws a single attachment, so this test has a root of its own with two pictures at indexes
// 0 and 1.
TEST_F(AttachmentViewTest, TwoPicturesKeepTheirOwnKeys) {
  const auto two = [] {
    using namespace veltra::html;
    return div({}, attachment_view(false, 0, {"https://m.test/a.png", "image/png", "a.png", "1"}),
               attachment_view(false, 1, {"https://m.test/b.png", "image/png", "b.png", "1"}));
  };
  // The unary plus turns the captureless lambda into a plain function pointer.
  TestDom dom(+two);
  ASSERT_TRUE(dom.find_by_key("att-img-0"));
  ASSERT_TRUE(dom.find_by_key("att-img-1"));
  // This attribute holds the network address whatever src the cache gives, so it shows which file
  // the node was made for.
  EXPECT_EQ(dom.attribute(*dom.find_by_key("att-img-1"), "data-app-orig"), "https://m.test/b.png");
  EXPECT_EQ(dom.attribute(*dom.find_by_key("att-img-1"), "alt"), "b.png");
}

}  // namespace
}  // namespace tavik::chat_view::message_row
