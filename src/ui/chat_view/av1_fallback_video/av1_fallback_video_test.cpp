/*
 * Runs the clip player against a fake document and a virtual clock, with scripted downloads and
 * storing but the standard port for opening clips. A test queues answers in Script, sets the
 * signals Host reads if one visible player is not enough, then builds a TestDom, which mounts the
 * player and runs its task until it has to wait. From there the test moves the clock, clicks, or
 * answers in the page's place through a fake script, and reads the outcome from attributes, text
 * and the published clips. Two plain tests cover the URL hash and the backoff sequence.
 */
#include "src/ui/chat_view/av1_fallback_video/av1_fallback_video.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src/ui/chat_view/av1_fallback_video/canvas_id.h"
#include "src/ui/chat_view/av1_fallback_video/clip_frame_budget.h"
#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"
#include "veltra/main_thread.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/test_dom.h"
#include "veltra/time.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::av1_fallback_video {
namespace {

using veltra::testing::FakeScript;
using veltra::testing::TestDom;

constexpr const char* kUrl = "https://m.test/v1/media/blob/generations/clip.tva1";

TEST(CanvasIdTest, SipHashOfTheUrlAndAnEndByteInLowerCaseHex) {
  // The empty URL still hashes one byte, the 0xFF. The last URL has 41 characters, so 42 bytes are
  // hashed: five whole blocks and two bytes left over.
  struct Case {
    std::string url, hash;
  } cases[] = {
      {"", "30406ea523c53def"},
      {"https://x/clip.tva1", "746d35ec02d9adb1"},
      {"abcdefgh", "5cd7657fa7f96c16"},  // a whole block, then the end byte in the last
      {"https://m.test/generations/demo-clip.tva1", "d7cf18ef00ca9e00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(clip_url_hash(c.url), c.hash);
  }
  EXPECT_EQ(clip_canvas_id("https://x/clip.tva1"), "av1-fallback-canvas-746d35ec02d9adb1");
}

TEST(BackoffTest, GrowsByFourUpToSixty) {
  std::vector<std::uint32_t> waits;
  // The 14th wait is 8 + 13 × 4 = 60; the 15th would be 64 and is held at 60, which shows the cap.
  for (std::uint32_t b = kFirstBackoffSeconds; waits.size() < 15; b = next_backoff(b)) waits.push_back(b);
  EXPECT_EQ(waits, (std::vector<std::uint32_t>{8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 60}));
}

std::string read_fixture(const char* name) {
  // Binary mode keeps the bytes as they are on platforms that translate line ends.
  std::ifstream in(std::string(TAVIK_AV1_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The 64 × 48 fixture with another size in its header.
std::string resized_clip(std::uint16_t width, std::uint16_t height) {
  std::string bytes = read_fixture("moving_64x48_420.tva1");
  // Width and height are 16-bit little-endian at offsets 5 and 7: 320 is 0x0140, so byte 5 becomes
  // 0x40 and byte 6 becomes 0x01. The records stay those of a 64 × 48 clip, so header and pictures
  // disagree.
  bytes[5] = static_cast<char>(width & 0xFF);
  bytes[6] = static_cast<char>(width >> 8);
  bytes[7] = static_cast<char>(height & 0xFF);
  bytes[8] = static_cast<char>(height >> 8);
  return bytes;
}

// The 64 × 48 fixture's first record `count` times.
std::string long_clip(std::uint32_t count) {
  const std::string bytes = read_fixture("moving_64x48_420.tva1");
  // The header takes 21 bytes; each record after it is a 4-byte little-endian length and then that
  // many bytes. The casts to an unsigned byte matter where char is signed: a byte of 0x80 or more
  // would otherwise spread its sign bit over the higher bytes.
  const std::uint32_t length = static_cast<std::uint8_t>(bytes[21]) |
                               (static_cast<std::uint8_t>(bytes[22]) << 8) |
                               (static_cast<std::uint8_t>(bytes[23]) << 16) |
                               (std::uint32_t{static_cast<std::uint8_t>(bytes[24])} << 24);
  std::string out = bytes.substr(0, 21);
  // The frame count sits in bytes 17 to 20, low byte first: 1801 is 0x0709, written as 09 07 00
  // 00. It must match the number of records appended below.
  for (int i = 0; i < 4; ++i) out[17 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  for (std::uint32_t n = 0; n < count; ++n) out += bytes.substr(21, 4 + length);
  return out;
}

// The fixture's first record, then one the decoder refuses: the first frame
// plays before the decode fails.
std::string clip_broken_after_first() {
  std::string out = long_clip(1);
  // The count goes from 1 to 2; its three upper bytes are already zero from long_clip(1).
  out[17] = 2;
  // The length prefix is 0x40, the 64 bytes that follow it. The explicit 4 keeps the zero bytes,
  // at which a plain C string would end.
  out += std::string("\x40\0\0\0", 4) + std::string(64, '\xff');
  return out;
}

// What the scripted download answers, after `delay_ms` on the virtual clock.
struct Answer {
  std::expected<resumable_download::MediaBytes, std::string> outcome;
  std::int64_t delay_ms = 0;
  std::string progress;
};

Answer fails(std::string why) { return Answer{std::unexpected(std::move(why)), 0, ""}; }
Answer gives(std::string bytes, std::int64_t delay_ms = 0, std::string progress = "", bool cached = false) {
  return Answer{resumable_download::MediaBytes{std::move(bytes), cached}, delay_ms, std::move(progress)};
}

struct Script {
  std::deque<Answer> answers;
  int downloads = 0;
  int running = 0;  // downloads whose frames are alive
  std::vector<std::string> stored;
  // Where each clip was opened, and what to run on the main thread right
  // after (before the task hears of the result).
  std::vector<bool> opened_on_main;
  std::function<void()> after_open;
};

// Counts a download for as long as its coroutine frame exists. The destructor runs when the
// download finishes and also when a cancelled task destroys the suspended frame, so `running`
// shows whether an unmounted player really let its download go.
struct RunningGuard {
  Script* script;
  explicit RunningGuard(Script* s) : script(s) { ++script->running; }
  ~RunningGuard() { --script->running; }
};

// Takes the next answer from the queue, or a failure when the queue is empty, so a test that
// scripts nothing sees a download that keeps failing. `script` is a plain pointer and must outlive
// the coroutine.
veltra::Task<std::expected<resumable_download::MediaBytes, std::string>> scripted_download(
    Script* script, std::function<void(const std::string&)> progress) {
  RunningGuard guard(script);
  ++script->downloads;
  Answer answer =
      script->answers.empty() ? fails("fetch failed: none scripted") : std::move(script->answers.front());
  // The answer has been moved out above, so it leaves the queue before the sleep: a download
  // cancelled halfway has still used its answer up.
  if (!script->answers.empty()) script->answers.pop_front();
  // Reported before the sleep, so a test can see the progress text while the download is still
  // under way.
  if (!answer.progress.empty()) progress(answer.progress);
  // Without a delay no timer is created, which keeps the tests' timer counts to those of the
  // player itself.
  if (answer.delay_ms > 0) co_await veltra::sleep(answer.delay_ms);
  co_return std::move(answer.outcome);
}

// Host reads both signals, so setting one renders it again: SHOWN takes the players away or brings
// them back, PLAYERS says how many there are. TearDown resets them for the next test.
veltra::GlobalSignal<bool> SHOWN([] { return true; });
veltra::GlobalSignal<int> PLAYERS([] { return 1; });

// The players all get the same URL, so nothing in their props but the position tells them apart.
veltra::Element Host() {
  using namespace veltra::html;
  if (!SHOWN.read()) return div({});
  std::vector<veltra::Element> players;
  for (int i = 0; i < PLAYERS.read(); ++i)
    players.push_back(veltra::component(Av1FallbackVideo, Av1FallbackVideoProps{kUrl, "clip.tva1"}, i));
  return div({}, std::move(players));
}

class ClipPlayerTest : public ::testing::Test {
 protected:
  // The ports must be replaced before a test builds its TestDom, since the player task copies them
  // when it starts. The lambdas keep a pointer to script_, which outlives the TestDom: that is a
  // local of the test body, and script_ a member of the fixture.
  void SetUp() override {
    Script* s = &script_;
    previous_ = set_clip_player_ports(ClipPlayerPorts{
        .download =
            [s](std::string, std::function<void(const std::string&)> progress) {
              return scripted_download(s, std::move(progress));
            },
        .store = [s](std::string url, std::string) -> veltra::Task<void> {
          s->stored.push_back(std::move(url));
          co_return;
        },
        .open =
            [s](std::string bytes) {
              // Noted on the thread that runs the port; the player is expected to call it from the
              // pool, so a test looks for false here.
              s->opened_on_main.push_back(veltra::is_main_thread());
              // Posted before the clip is opened, so the main thread has this callback queued
              // ahead of the result of the opening.
              if (s->after_open) veltra::post_to_main(s->after_open);
              return ClipPlayerPorts::standard().open(std::move(bytes));
            },
    });
  }
  void TearDown() override {
    set_clip_player_ports(std::move(previous_));
    veltra::reset_all_global_signals();
  }

  // The status of the player at that position among those in the page. "gone" means there is no
  // such player, while an empty string means it is there without a status.
  static std::string status(TestDom& dom, std::size_t player = 0) {
    auto all = dom.find_all_by_attribute("data-av1-player", "1");
    return player < all.size() ? dom.attribute(all[player], "data-clip-status").value_or("") : "gone";
  }
  // Joins the text of the player's children after the first, which is the canvas. A message and
  // its button run together, as in "…Retry now". A player must be in the page.
  static std::string footer(TestDom& dom) {
    auto player = dom.find_by_attribute("data-av1-player", "1");
    const auto children = dom.node(*player).children();
    std::string text;
    for (std::size_t i = 1; i < children.size(); ++i) text += dom.text(children[i]->id());
    return text;
  }
  static std::string canvas_size(TestDom& dom) {
    auto player = dom.find_by_attribute("data-av1-player", "1");
    const auto canvas = dom.node(*player).children().front()->id();
    return *dom.attribute(canvas, "width") + "x" + *dom.attribute(canvas, "height");
  }
  static std::vector<std::string> canvas_ids(TestDom& dom) {
    std::vector<std::string> ids;
    for (auto player : dom.find_all_by_attribute("data-av1-player", "1"))
      ids.push_back(*dom.attribute(dom.node(player).children().front()->id(), "id"));
    return ids;
  }
  // Searches from the newest script back, because each wait evaluates the resume script again and
  // a test has to answer the one still in use. Gives null when no source starts with the text.
  static FakeScript* last_script(TestDom& dom, std::string_view starts_with) {
    const auto& all = dom.document().scripts();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->source().starts_with(starts_with)) return it->get();
    return nullptr;
  }
  static FakeScript* play_script(TestDom& dom) { return last_script(dom, "// The clip player's page side"); }
  static std::size_t published() { return media::testing::published_clip_count(); }
  // The clip name the play script was given.
  static std::string clip_name(FakeScript* play) {
    // The call stands at the very end of the source, hence rfind. The first `", "` after it closes
    // the canvas id and opens the clip name; skipping those four characters gives the name's
    // start, and the next quote its end. Neither value may contain a quote itself.
    const std::string& source = play->source();
    const auto call = source.rfind("playAv1Clip(veltra, ");
    const auto first = source.find("\", \"", call);
    const auto end = source.find('"', first + 4);
    return source.substr(first + 4, end - first - 4);
  }

  Script script_;
  ClipPlayerPorts previous_;
};

// No answer is queued, so each download fails at once and the task goes straight into its next
// wait.
TEST_F(ClipPlayerTest, FailedDownloadsWaitEightTwelveAndSoOnThenSixtySecondsEveryTime) {
  TestDom dom(Host);
  EXPECT_EQ(script_.downloads, 1);
  EXPECT_EQ(status(dom), "waiting: fetch failed: none scripted");
  EXPECT_EQ(footer(dom), "Download interrupted \u2014 resuming automatically\u2026Retry now");
  std::vector<std::int64_t> waits;
  for (int round = 0; round < 15; ++round) {
    const std::int64_t due = dom.clock().next_timer_in();
    waits.push_back(due);
    // One millisecond short of the wait nothing may have started; the last millisecond starts
    // exactly one download. In round 0 that means 7999 ms with one download, then 8000 ms with
    // two.
    dom.advance(due - 1);
    EXPECT_EQ(script_.downloads, round + 1);
    dom.advance(1);
    EXPECT_EQ(script_.downloads, round + 2);
  }
  EXPECT_EQ(waits, (std::vector<std::int64_t>{8000, 12000, 16000, 20000, 24000, 28000, 32000, 36000, 40000,
                                              44000, 48000, 52000, 56000, 60000, 60000}));
}

TEST_F(ClipPlayerTest, ThePageComingBackEndsTheWaitAndRetryNowStartsOverAtEight) {
  script_.answers.push_back(fails("interrupted: connection reset"));
  TestDom dom(Host);
  EXPECT_EQ(status(dom), "waiting: interrupted: connection reset");
  // The window takes focus: the resume script answers and the next try starts.
  FakeScript* resume = last_script(dom, resume_wait_script());
  ASSERT_TRUE(resume);
  resume->page_send("resume");
  dom.settle();
  EXPECT_EQ(script_.downloads, 2);
  // The early try fails as well, the queue being empty. Ending a wait early does not reset the
  // backoff, so the next one is 12 seconds.
  EXPECT_EQ(dom.clock().next_timer_in(), 12000);

  dom.click(*dom.find_by_attribute("data-clip-retry", "Retry now"));
  EXPECT_EQ(script_.downloads, 3);
  EXPECT_EQ(dom.clock().next_timer_in(), 8000);
  // One timer means that the interrupted 12-second wait took its own timer along when the retry
  // replaced it.
  EXPECT_EQ(dom.clock().pending_timers(), 1u);

  // A script that ends without answering does not cut the wait short.
  last_script(dom, resume_wait_script())->page_drop();
  dom.settle();
  EXPECT_EQ(script_.downloads, 3);
  dom.advance(8000);
  EXPECT_EQ(script_.downloads, 4);
}

// Errors found after a complete download are final: the task ends instead of waiting, so trying
// again takes a click. Each case runs one clip through the failure and then through that click.
TEST_F(ClipPlayerTest, FinalErrorsShowRetryInRedAndWaitForIt) {
  // Just the 21 header bytes, with the frame count set to zero to match.
  std::string no_frames = read_fixture("moving_64x48_420.tva1").substr(0, 21);
  no_frames[17] = no_frames[18] = no_frames[19] = no_frames[20] = 0;
  struct Case {
    std::string bytes;
    std::string status;
    bool plays_first = false;  // fails only as the page asks for a later frame
  } cases[] = {
      {"garbage", "error: decode failed: not an TVA1 AV1 container (bad magic)"},
      {no_frames, "error: decoded clip has no frames"},
      {resized_clip(320, 240), "error: decoded frame size mismatch"},
      {resized_clip(0, 48), "error: decoded frame size mismatch"},
      // 7 frames of 8192 × 8192: refused before a picture is decoded.
      {read_fixture("huge_8192x8192.tva1"), "error: decode failed: picture too large (8192\u00d78192)"},
      {resized_clip(861, 48), "error: decode failed: picture too large (861\u00d748)"},
      {long_clip(kMaxClipFrames + 1), "error: decode failed: clip too long (more than 1800 frames)"},
      // The first frame plays; the second fails when the page asks for it,
      // and the page stops.
      {clip_broken_after_first(), "error: decode failed: dav1d_send_data failed (code -22)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // All cases share one fixture object, so the count and the queue start afresh for each.
    script_.downloads = 0;
    script_.answers = {gives(c.bytes)};
    TestDom dom(Host);
    if (c.plays_first) {
      EXPECT_EQ(status(dom), "playing");
      FakeScript* play = play_script(dom);
      ASSERT_TRUE(play);
      // The test asks for frames in the page's place. A result of true is a frame, and one without
      // a value is a failure that the source remembers for the task to report.
      auto clip = media::published_clip_frames(clip_name(play));
      ASSERT_TRUE(clip);
      std::string frame;
      EXPECT_EQ(clip->frame(0, frame), true);
      EXPECT_FALSE(clip->frame(1, frame).has_value());
      // The answer ends the task's wait for the play script; it then reads the clip's failure and
      // replaces "playing" with the error.
      play->page_send("stopped");
      dom.settle();
    }
    EXPECT_EQ(status(dom), c.status);
    EXPECT_EQ(footer(dom), c.status + "Retry");
    EXPECT_EQ(dom.clock().pending_timers(), 0u);
    EXPECT_EQ(published(), 0u);
    // Two minutes, twice the longest backoff, pass without a second download.
    dom.advance(120000);
    EXPECT_EQ(script_.downloads, 1);
    // A failing download after the click brings the waiting status, which shows that the whole
    // task runs again and not just the decoding.
    script_.answers = {fails("fetch failed: offline")};
    dom.click(*dom.find_by_attribute("data-clip-retry", "Retry"));
    EXPECT_EQ(script_.downloads, 2);
    EXPECT_EQ(status(dom), "waiting: fetch failed: offline");
  }
}

TEST_F(ClipPlayerTest, PlaysAtTheClipsSizeThenWithdrawsTheClipWhenThePageStops) {
  script_.answers.push_back(gives(read_fixture("moving_64x48_420.tva1"), 1000, "downloading 40%"));
  TestDom dom(Host);
  EXPECT_EQ(status(dom), "downloading 40%");
  EXPECT_EQ(footer(dom), "downloading 40%");
  // The canvas has this placeholder size until the task has opened the clip and knows its real
  // one.
  EXPECT_EQ(canvas_size(dom), "16x9");
  dom.advance(1000);
  EXPECT_EQ(status(dom), "playing");
  EXPECT_EQ(footer(dom), "");
  EXPECT_EQ(canvas_size(dom), "64x48");
  EXPECT_EQ(script_.stored, std::vector<std::string>{kUrl});

  FakeScript* play = play_script(dom);
  ASSERT_TRUE(play);
  // Opened off the main thread, published under the name the script reads;
  // its ten frames, then none, and the first again.
  EXPECT_EQ(script_.opened_on_main, std::vector<bool>{false});
  const std::string name = clip_name(play);
  // After the two names come width, height and the frame rate as a fraction, 30/1.
  EXPECT_THAT(play->source(), ::testing::EndsWith(fmt::format(
                                  "return await playAv1Clip(veltra, \"{}\", \"{}\", 64, 48, 30, 1);",
                                  canvas_ids(dom)[0], name)));
  auto clip = media::published_clip_frames(name);
  ASSERT_TRUE(clip);
  std::string frame, first;
  ASSERT_EQ(clip->frame(0, first), true);
  for (std::uint32_t i = 1; i < 10; ++i) ASSERT_EQ(clip->frame(i, frame), true) << i;
  // Four bytes for each pixel: 64 × 48 × 4 = 12288.
  EXPECT_EQ(frame.size(), 64u * 48 * 4);
  // An index past the end gives false, not a failure, so the clip stays usable.
  EXPECT_EQ(clip->frame(10, frame), false);
  ASSERT_EQ(clip->frame(0, frame), true);
  // Going back to the start must give the same bytes again, although the decoder has moved on to
  // the tenth frame since.
  EXPECT_EQ(frame, first);

  play->page_send("stopped");
  dom.settle();
  // The task has ended and withdrawn the name, though the test still holds the source. With no
  // failure recorded the status stays as it was.
  EXPECT_FALSE(media::published_clip_frames(name));
  EXPECT_EQ(status(dom), "playing");
}

TEST_F(ClipPlayerTest, ACachedClipIsNotStoredAgain) {
  script_.answers.push_back(gives(read_fixture("moving_64x48_420.tva1"), 0, "", true));
  TestDom dom(Host);
  EXPECT_EQ(status(dom), "playing");
  EXPECT_TRUE(script_.stored.empty());
}

TEST_F(ClipPlayerTest, UnmountingWithdrawsTheClipAndEndsARunningDownload) {
  script_.answers.push_back(gives(read_fixture("moving_64x48_420.tva1")));
  {
    TestDom dom(Host);
    EXPECT_EQ(status(dom), "playing");
    EXPECT_EQ(published(), 1u);
    // Unmounting cancels the task while it waits for the play script; destroying its frame
    // withdraws the clip.
    SHOWN.set(false);
    dom.settle();
    EXPECT_EQ(published(), 0u);
  }
  // The player goes while the pool opens the clip: it is never published.
  SHOWN.set(true);
  script_.answers.push_back(gives(read_fixture("moving_64x48_420.tva1")));
  // Hides the player while the task is suspended on the pool's result, so the task is cancelled
  // before it reaches the publishing step.
  script_.after_open = [] { SHOWN.set(false); };
  {
    TestDom dom(Host);
    EXPECT_EQ(status(dom), "gone");
    // One opening from the first part and one from this, so the clip did reach the pool before the
    // player went.
    EXPECT_EQ(script_.opened_on_main.size(), 2u);
    EXPECT_EQ(published(), 0u);
  }
  script_.after_open = nullptr;
  SHOWN.set(true);
  // The download sleeps for a minute of virtual time that never passes, so the task is suspended
  // inside it when the player is unmounted.
  script_.answers.push_back(gives("x", 60000));
  TestDom dom(Host);
  EXPECT_EQ(script_.running, 1);
  SHOWN.set(false);
  dom.settle();
  EXPECT_EQ(script_.running, 0);
}

// Five players started: the first one makes room for the fifth. It shows
// the clip's poster, its clip withdrawn; played again it takes the place of
// the next oldest.
TEST_F(ClipPlayerTest, TheOldestPlayerGoesBackToItsPosterWhenAFifthStarts) {
  // Five answers for the players that start together and a sixth for the one played again.
  for (int i = 0; i < 6; ++i) script_.answers.push_back(gives(read_fixture("moving_64x48_420.tva1")));
  // One player more than may hold a clip at once, here 4 + 1 = 5.
  PLAYERS.set(static_cast<int>(kMaxHeldClips) + 1);
  TestDom dom(Host);
  auto posters = [&dom] { return dom.find_all_by_attribute("data-clip-poster", "1").size(); };
  // Which comes first in the page: the poster (the first clip's) or a player.
  auto poster_first = [&dom] {
    // Compares positions in the serialized page, which shows whose place the poster has taken, not
    // just that there is one.
    return dom.html().find("data-clip-poster") < dom.html().find("data-av1-player");
  };
  EXPECT_EQ(posters(), 1u);
  EXPECT_TRUE(poster_first());
  EXPECT_EQ(dom.find_all_by_attribute("data-av1-player", "1").size(), kMaxHeldClips);
  for (std::size_t i = 0; i < kMaxHeldClips; ++i) EXPECT_EQ(status(dom, i), "playing");
  // A clip for each player still playing.
  EXPECT_EQ(published(), kMaxHeldClips);
  EXPECT_EQ(testing::clip_frame_budget().held().size(), kMaxHeldClips);

  dom.click(*dom.find_by_attribute("data-clip-poster", "1"));
  EXPECT_EQ(posters(), 1u);
  // Playing from the poster downloads again: five at the start and one now.
  EXPECT_EQ(script_.downloads, 6);
  EXPECT_EQ(published(), kMaxHeldClips);
  // The first player plays again in its place; the second is the poster now.
  EXPECT_FALSE(poster_first());
  EXPECT_EQ(status(dom, 0), "playing");
}

TEST_F(ClipPlayerTest, OneUrlTwiceGivesTwoCanvasIds) {
  // No answers are needed: the canvas is there with its id while the download is failing. Both ids
  // begin with the same URL hash, so it is the part after the hyphen that must differ.
  PLAYERS.set(2);
  TestDom dom(Host);
  const auto ids = canvas_ids(dom);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  for (const std::string& id : ids) EXPECT_THAT(id, ::testing::StartsWith(clip_canvas_id(kUrl) + "-"));
}

}  // namespace
}  // namespace tavik::chat_view::av1_fallback_video
