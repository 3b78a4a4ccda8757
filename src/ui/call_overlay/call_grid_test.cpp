/*
 * Mounts the grid in a test DOM and checks what the page holds: who sits where, the focus view,
 * the layers of a tile and the own controls. The fixture sets the participant signal before
 * mounting; after a later signal change or click, the page has to settle before it is inspected.
 * The signals are global, so they are reset around each test, or a focus or mute left by one would
 * show up in the next.
 */
#include "src/ui/call_overlay/call_grid.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "src/ui/calls/call_state.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::call_overlay {
namespace {

using calls::CallMode;
using calls::CallParticipant;
using veltra::testing::TestDom;

CallParticipant tile(std::string element_id, std::uint32_t slot, bool self = false) {
  CallParticipant p;
  // Has to come before the move below, which leaves `element_id` with unspecified contents.
  p.display_name = "Tile " + element_id;
  p.element_id = std::move(element_id);
  p.slot = slot;
  p.is_self = self;
  return p;
}

class CallGridTest : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override {
    // The page goes first, so no mounted component is still reading the signals when they are
    // reset.
    dom_.reset();
    veltra::reset_all_global_signals();
  }
  TestDom& grid(CallMode mode, std::vector<CallParticipant> tiles) {
    calls::CALL_PARTICIPANTS.set(std::move(tiles));
    // Replaces the page of an earlier call, so references and elements taken from that page must
    // not be used afterwards. Signals other than the participant list keep their values, so focus,
    // mute and reconnecting carry over into the new page.
    dom_.emplace(CallGridLayout, CallGridProps{mode});
    return *dom_;
  }
  // The video id in each seat, "" for an empty seat.
  std::vector<std::string> seats() {
    std::vector<std::string> out;
    // Counts up until an id is missing, so the length of the result is the number of seats drawn.
    // A seat too many or too few therefore fails the comparison as well.
    for (std::uint32_t i = 0;; ++i) {
      const auto seat = dom_->find_by_id("app-call-slot-" + std::to_string(i));
      if (!seat) break;
      std::string in;
      std::smatch m;
      // Kept in a named string because the match results point into it.
      const std::string html = dom_->html(*seat);
      // The pattern stays inside the video's own tag, so it cannot pick up the canvas id that ends
      // in "-frame".
      if (std::regex_search(html, m, std::regex("<video[^>]* id=\"([^\"]*)\""))) in = m[1];
      out.push_back(in);
    }
    return out;
  }
  std::string video_attr(const std::string& video_id, const char* name) {
    // The element must be in the page, since the lookup result is dereferenced unchecked. A
    // missing attribute gives a marker text, which sets it apart from one that is present but
    // empty.
    return dom_->attribute(*dom_->find_by_id(video_id), name).value_or("<none>");
  }
  void click(const std::string& id) {
    dom_->click(*dom_->find_by_id(id));
    // The click only changes signals; settling lets the page catch up before the test looks at it.
    dom_->settle();
  }

  std::optional<TestDom> dom_;
};

TEST_F(CallGridTest, TilesSitInTheSeatOfTheirSlot) {
  // Participants are not listed in slot order. In the first case the peer comes first but has slot
  // 1, so the test passes only if tiles are placed by slot and not by position in the list.
  const struct {
    const char* what;
    CallMode mode;
    std::vector<CallParticipant> tiles;
    std::vector<std::string> seats;  // the first ones; the rest empty
    std::size_t seat_count;
  } cases[] = {
      {"1:1 pair",
       CallMode::Video1on1,
       {tile("app-remote-video", 1), tile("app-local-video", 0, true)},
       {"app-local-video", "app-remote-video"},
       2},
      {"1:1 alone", CallMode::Voice1on1, {tile("app-local-video", 0, true)}, {"app-local-video", ""}, 2},
      {"group slots 0, 5, 9",
       CallMode::VideoGroup,
       {tile("app-sfu-00000009", 9), tile("app-local-video", 0, true), tile("app-sfu-00000005", 5)},
       {"app-local-video", "", "", "", "", "app-sfu-00000005", "", "", "", "app-sfu-00000009"},
       16},
      {"a shared slot keeps the first",
       CallMode::VoiceGroup,
       {tile("app-sfu-0000000a", 2), tile("app-sfu-0000000b", 2)},
       {"", "", "app-sfu-0000000a"},
       16},
      {"slot 16 has no seat", CallMode::VideoGroup, {tile("app-sfu-00000010", 16)}, {}, 16},
      {"slot 2 in a 1:1 call has no seat", CallMode::Video1on1, {tile("app-remote-video", 2)}, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid(c.mode, c.tiles);
    std::vector<std::string> expected = c.seats;
    // Fills up with empty strings: the three seats given for the shared slot become sixteen, the
    // last thirteen of them empty. A case with no seats given expects every seat to be empty.
    expected.resize(c.seat_count);
    EXPECT_EQ(seats(), expected);
    const auto grid_box = dom_->find_by_id("app-call-seats");
    const bool group = calls::is_group_mode(c.mode);
    EXPECT_EQ(dom_->style(*grid_box, "grid-template-columns"),
              group ? "repeat(4, minmax(0, 1fr))" : "repeat(1, minmax(0, 1fr))");
    EXPECT_EQ(dom_->style(*grid_box, "grid-template-rows"),
              group ? "repeat(4, minmax(0, 1fr))" : "repeat(2, minmax(0, 1fr))");
    for (std::size_t i = 0; i < c.seat_count; ++i) {
      const auto seat = dom_->find_by_id("app-call-slot-" + std::to_string(i));
      // The cursor shows which seats take a click: the occupied ones of a 1:1 call. In the "1:1
      // alone" case seat 0 has the pointer and seat 1 the default.
      EXPECT_EQ(dom_->style(*seat, "cursor"), !group && !expected[i].empty() ? "pointer" : "default") << i;
    }
  }
}

TEST_F(CallGridTest, FocusShowsOneSeatAloneUntilBack) {
  grid(CallMode::Video1on1, {tile("app-local-video", 0, true), tile("app-remote-video", 1)});
  click("app-call-slot-1");
  EXPECT_EQ(calls::CALL_FOCUSED_SLOT.peek(), 1u);
  ASSERT_TRUE(dom_->find_by_id("app-call-focus"));
  EXPECT_TRUE(dom_->find_by_id("app-remote-video"));
  EXPECT_TRUE(dom_->find_by_id("app-remote-video-frame"));
  // Checked by absence from the page and not by visibility, since the focus view draws a single
  // tile in place of the grid.
  EXPECT_FALSE(dom_->find_by_id("app-local-video")) << "the other tiles leave the page";
  click("app-call-focus-back");
  EXPECT_EQ(calls::CALL_FOCUSED_SLOT.peek(), std::nullopt);
  EXPECT_EQ(seats(), (std::vector<std::string>{"app-local-video", "app-remote-video"}));
  EXPECT_TRUE(dom_->find_by_id("app-local-video-frame")) << "its canvas is back for the frames";

  // A click anywhere on the focused tile returns as well.
  click("app-call-slot-0");
  // The video has no click handler of its own, so this works only if the click travels up to the
  // focus view around it.
  click("app-local-video");
  EXPECT_EQ(calls::CALL_FOCUSED_SLOT.peek(), std::nullopt);

  // The focused seat's occupant leaves: an empty frame with Back.
  click("app-call-slot-1");
  // The focus is a slot number and not a person, so the peer's leaving does not clear it. Slot 1
  // still names a seat, now with nobody in it, and the own tile must not move into its place.
  calls::CALL_PARTICIPANTS.set({tile("app-local-video", 0, true)});
  dom_->settle();
  EXPECT_TRUE(dom_->find_by_id("app-call-focus"));
  EXPECT_FALSE(dom_->find_by_id("app-remote-video"));
  EXPECT_FALSE(dom_->find_by_id("app-local-video"));
  click("app-call-focus-back");
  // Empty seats take no click.
  click("app-call-slot-1");
  EXPECT_EQ(calls::CALL_FOCUSED_SLOT.peek(), std::nullopt);

  // A group call's seats take no click.
  grid(CallMode::VideoGroup, {tile("app-local-video", 0, true), tile("app-sfu-00000001", 1)});
  // The focus was already empty before this click, so a value afterwards could only come from the
  // group seat.
  click("app-call-slot-1");
  EXPECT_EQ(calls::CALL_FOCUSED_SLOT.peek(), std::nullopt);
  EXPECT_FALSE(dom_->find_by_id("app-call-focus"));
}

TEST_F(CallGridTest, TheOwnTileIsMirroredAndMutedAndACoverKeepsTheVideo) {
  CallParticipant peer = tile("app-remote-video", 1);
  peer.camera_off = true;
  peer.muted = true;
  peer.speaking = true;
  CallParticipant self = tile("app-local-video", 0, true);
  // The list entry says muted while CALL_MUTED is still at its reset value. The two differ so that
  // the label count below shows which one the own tile follows.
  self.muted = true;
  grid(CallMode::Video1on1, {self, peer});
  EXPECT_EQ(video_attr("app-local-video", "muted"), "true");
  EXPECT_EQ(video_attr("app-remote-video", "muted"), "false");
  for (const char* v : {"app-local-video", "app-remote-video"}) {
    EXPECT_EQ(video_attr(v, "autoplay"), "true");
    EXPECT_EQ(video_attr(v, "playsinline"), "true");
  }
  EXPECT_EQ(dom_->style(*dom_->find_by_id("app-local-video"), "transform"), "scaleX(-1)");
  EXPECT_EQ(dom_->style(*dom_->find_by_id("app-remote-video"), "transform"), std::nullopt);
  EXPECT_EQ(dom_->style(*dom_->find_by_id("app-local-video-frame"), "transform"), "scaleX(-1)");

  const auto covers = dom_->find_all_by_attribute("class", "tc-call-cover");
  ASSERT_EQ(covers.size(), 1u) << "only the camera-off tile";
  EXPECT_TRUE(dom_->find_by_id("app-remote-video")) << "the video stays under the cover";
  // 64 is the cover's avatar size in a 1:1 call; a group call uses 40.
  EXPECT_NE(dom_->html(covers[0]).find("width: 64px; height: 64px"), std::string::npos)
      << "the cover shows who it is: the avatar";
  // The badge and the ring: the muted peer, never the own tile.
  const auto badges = dom_->find_all_by_attribute("class", "tc-call-muted");
  // The peer's name strip also carries `tc-call-muted-label`, so a count of one relies on the
  // lookup comparing the whole class value.
  ASSERT_EQ(badges.size(), 1u);
  EXPECT_EQ(dom_->attribute(badges[0], "title"), "Muted");
  // Both muted tiles say so in words; the own one from the microphone's state.
  EXPECT_EQ(dom_->find_all_by_attribute("class", "tc-call-muted-label").size(), 1u) << "CALL_MUTED is off";
  // Only the signal changes here and the participant list stays as it was, so the second label
  // must come from the own tile reading CALL_MUTED.
  calls::CALL_MUTED.set(true);
  dom_->settle();
  EXPECT_EQ(dom_->find_all_by_attribute("class", "tc-call-muted-label").size(), 2u);
  EXPECT_TRUE(dom_->html(*dom_->find_by_id("app-call-slot-1")).find("tc-call-muted") != std::string::npos);
  EXPECT_EQ(dom_->find_all_by_attribute("class", "tc-call-speaking").size(), 1u);

  // While the call reconnects the peer's frozen picture is covered too; the own tile is not.
  calls::CALL_RECONNECTING.set(true);
  dom_->settle();
  EXPECT_EQ(dom_->find_all_by_attribute("class", "tc-call-cover").size(), 1u) << "camera off already";
  // The page holds copies, so this change has no effect until the list is set again below.
  // Reconnecting stays on through the new mount and is then the only reason left for a cover.
  peer.camera_off = false;
  grid(CallMode::Video1on1, {self, peer});
  EXPECT_EQ(dom_->find_all_by_attribute("class", "tc-call-cover").size(), 1u) << "the peer, reconnecting";
  calls::CALL_RECONNECTING.set(false);
  dom_->settle();
  EXPECT_TRUE(dom_->find_all_by_attribute("class", "tc-call-cover").empty());

  // No element id: a cover and no video.
  grid(CallMode::VoiceGroup, {tile("", 0)});
  // The camera is not marked off and the reconnecting signal has been cleared, so the empty id
  // alone has to bring the cover.
  EXPECT_EQ(dom_->find_all_by_attribute("class", "tc-call-cover").size(), 1u);
  EXPECT_EQ(dom_->html().find("<video"), std::string::npos);
}

TEST_F(CallGridTest, OwnControlsFollowTheModeAndTheState) {
  const struct {
    CallMode mode;
    bool muted;
    calls::LocalMedia media;
    const char* mic_title;
    const char* camera_title;  // nullptr: no camera button
    // The default lets the rows without a special microphone state leave this field out.
    bool no_microphone = false;
  } cases[] = {
      {CallMode::Voice1on1, false, calls::LocalMedia::Microphone, "Mute my audio", nullptr},
      {CallMode::VoiceGroup, true, calls::LocalMedia::Microphone, "Unmute my audio", nullptr},
      {CallMode::Video1on1, false, calls::LocalMedia::Camera, "Mute my audio", "Turn off camera"},
      {CallMode::VideoGroup, true, calls::LocalMedia::Microphone, "Unmute my audio", "Turn on camera"},
      // A 1:1 call whose capture got no microphone: off, and not "Mute my audio".
      {CallMode::Voice1on1, false, calls::LocalMedia::None, "No microphone", nullptr},
      // The same with a camera alone, on or turned off.
      {CallMode::Video1on1, false, calls::LocalMedia::Camera, "No microphone", "Turn off camera", true},
      {CallMode::Video1on1, false, calls::LocalMedia::Microphone, "No microphone", "Turn on camera", true},
      // A group call joins without one; its first unmute captures it.
      {CallMode::VoiceGroup, false, calls::LocalMedia::None, "Mute my audio", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mic_title);
    // Each of the three signals is set in every pass, so a row cannot inherit a value from the row
    // before it.
    calls::CALL_MUTED.set(c.muted);
    calls::CALL_LOCAL_MEDIA.set(c.media);
    calls::CALL_NO_MICROPHONE.set(c.no_microphone);
    grid(c.mode, {tile("app-local-video", 0, true)});
    const auto mic = dom_->find_by_id("app-call-self-mic");
    ASSERT_TRUE(mic);
    EXPECT_EQ(dom_->attribute(*mic, "title"), c.mic_title);
    // The expected colour is derived from the title: "Mute my audio" is the one that means sound
    // goes out, so it expects green, and the other two expect red.
    const bool sends = std::string_view(c.mic_title) == "Mute my audio";
    EXPECT_EQ(dom_->style(*mic, "background"), sends ? "#23a55a" : "#e53e3e");
    const auto camera = dom_->find_by_id("app-call-self-camera");
    const auto screen = dom_->find_by_id("app-call-self-screen");
    // An assertion and not an expectation, because the lines below dereference both results
    // whenever a camera title is given. The camera button and the screen mark appear together in
    // video modes and are both absent in voice modes.
    ASSERT_EQ(camera.has_value(), c.camera_title != nullptr);
    ASSERT_EQ(screen.has_value(), c.camera_title != nullptr);
    if (c.camera_title) {
      EXPECT_EQ(dom_->attribute(*camera, "title"), c.camera_title);
      EXPECT_EQ(dom_->style(*screen, "opacity"), "0.45");
      EXPECT_EQ(dom_->style(*screen, "pointer-events"), "none");
      // The screen mark offers no action, so unlike the buttons beside it, it carries no title.
      EXPECT_EQ(dom_->attribute(*screen, "title"), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace tavik::call_overlay
