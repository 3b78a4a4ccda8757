/*
 * Mounts the real CallOverlay in a TestDom, sets the call globals as the call code would, and
 * checks the resulting elements, styles and globals. Changes to globals go through act(), which
 * settles the DOM afterwards, while a direct click has to be followed by settle(). The toast tests
 * move the DOM's virtual clock with advance(). The globals outlive a single test, so the fixture
 * resets them on both sides of each one.
 */
#include "src/ui/call_overlay/call_overlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/calls/call_notice.h"
#include "src/ui/calls/call_state.h"
#include "veltra/testing/test_dom.h"
#include "veltra/time.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::call_overlay {
namespace {

using calls::CallInfo;
using calls::CallMode;
using calls::CallOutcome;
using calls::CallParticipant;
using veltra::testing::TestDom;
namespace states = calls::call_states;

CallParticipant tile(std::string name, std::string avatar, bool self = false) {
  CallParticipant p;
  p.display_name = std::move(name);
  p.avatar_url = std::move(avatar);
  p.is_self = self;
  return p;
}

// The title is deliberately different from the display name "Drew" in the tiles, so a check for
// "Drew Lane" shows that the ring screen takes the name from the call info.
CallInfo call_info(CallMode mode) {
  return {.call_id = "c1", .channel_id = "", .title = "Drew Lane", .room_id = "", .mode = mode};
}

class CallOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override {
    // The overlay goes before the signals are reset, so that the reset does not reach a component
    // that is still mounted.
    dom_.reset();
    veltra::reset_all_global_signals();
  }
  TestDom& dom() {
    // Mounted on first use and then kept, so all steps of one test act on the same overlay.
    if (!dom_) dom_.emplace(CallOverlay);
    return *dom_;
  }
  // Runs a change and then lets the renders it caused finish, so the next check sees the new DOM.
  // Several sets in one fn are settled together.
  template <typename F>
  void act(F fn) {
    dom();  // its virtual clock first
    fn();
    dom().settle();
  }
  bool shows(const char* id) { return dom().find_by_id(id).has_value(); }
  // The element must exist, since the lookup is dereferenced unchecked. Test with shows() first
  // where it may be absent.
  std::string text_of(const char* id) { return dom().text(*dom().find_by_id(id)); }
  // Replaces the tiles on each call, so a ring without the argument has no participants and draws
  // the placeholder.
  void ring(CallMode mode, std::vector<CallParticipant> tiles = {}) {
    act([&] {
      calls::CALL_PARTICIPANTS.set(std::move(tiles));
      calls::CALL_RING_STARTED_AT_MS.set(veltra::wall_clock_unix_ms());
      calls::CALL_STATE.set(states::Incoming{call_info(mode)});
    });
  }
  // Here the time serves as the identity of the end: the toast is keyed by it and the timer
  // compares it. Two ends within a test need different values.
  void end(CallOutcome outcome, std::int64_t at) {
    act([&] { calls::CALL_STATE.set(states::Ended{std::move(outcome), at, CallMode::Voice1on1}); });
  }

  std::optional<TestDom> dom_;
};

TEST_F(CallOverlayTest, EachStateShowsItsLayer) {
  // The cases run in this order without a return to Idle, so each one also proves that the layer
  // of the state before it is gone.
  const struct {
    const char* what;
    calls::CallState state;
    const char* shown;  // nullptr: nothing
    const char* z_index;
  } cases[] = {
      {"idle", states::Idle{}, nullptr, nullptr},
      {"incoming", states::Incoming{call_info(CallMode::Video1on1)}, "call-ring-screen", "9500"},
      {"outgoing", states::Outgoing{call_info(CallMode::Video1on1)}, "call-pip-root", "9500"},
      // Connected now: the surface's own tick ends a call connected two hours ago.
      {"active", states::Active{call_info(CallMode::VoiceGroup), veltra::wall_clock_unix_ms()},
       "call-pip-root", "9500"},
      {"ended", states::Ended{{CallOutcome::Kind::HungUp, {}}, 7, CallMode::Voice1on1}, "call-ended-toast",
       "9600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    act([&] {
      calls::CALL_RING_STARTED_AT_MS.set(veltra::wall_clock_unix_ms());
      calls::CALL_STATE.set(c.state);
    });
    for (const char* layer : {"call-ring-screen", "call-pip-root", "call-ended-toast"}) {
      // The null check has to come first, because building a std::string from a null pointer is
      // undefined.
      const bool expected = c.shown != nullptr && std::string(c.shown) == layer;
      EXPECT_EQ(shows(layer), expected) << layer;
    }
    if (c.shown == nullptr) {
      // In Idle not even the overlay's holder div may remain.
      EXPECT_EQ(dom().html().find("<div"), std::string::npos);
      continue;
    }
    EXPECT_EQ(dom().style(*dom().find_by_id(c.shown), "z-index"), c.z_index);
    if (std::string(c.shown) == "call-pip-root") {
      EXPECT_TRUE(shows("app-call-grid"));
      EXPECT_TRUE(shows("call-end"));
    }
  }
}

TEST_F(CallOverlayTest, TheRingScreenNamesTheCallerAndShowsTheirPictureOrThePlaceholder) {
  // The user's own tile has a perfectly good picture, so a ring that failed to skip it would show
  // it and break the cases that expect the placeholder.
  const CallParticipant self = tile("Me", "https://cdn.test/me.png", true);
  const struct {
    const char* what;
    CallMode mode;
    std::vector<CallParticipant> tiles;
    const char* kind;
    const char* avatar;  // nullptr: the placeholder
  } cases[] = {
      {"voice, a trimmed picture",
       CallMode::Voice1on1,
       {self, tile("Drew", "  https://cdn.test/drew.png \n")},
       "Incoming Call",
       "https://cdn.test/drew.png"},
      {"video, no picture", CallMode::Video1on1, {self, tile("Drew", "")}, "Incoming Video Call", nullptr},
      {"a blank picture", CallMode::Voice1on1, {tile("Drew", "   ")}, "Incoming Call", nullptr},
      {"only the own tile has one", CallMode::Video1on1, {self}, "Incoming Video Call", nullptr},
      {"a script address",
       CallMode::Voice1on1,
       {tile("Drew", "javascript:alert(1)")},
       "Incoming Call",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ring(c.mode, c.tiles);
    EXPECT_EQ(text_of("call-ring-title"), "Drew Lane");
    EXPECT_EQ(text_of("call-ring-kind"), c.kind);
    EXPECT_TRUE(dom().find_by_text("Decline"));
    EXPECT_TRUE(dom().find_by_text("Accept"));
    if (c.avatar) {
      ASSERT_TRUE(shows("call-ring-avatar"));
      // The address has to arrive without its surrounding blanks and newline.
      EXPECT_EQ(dom().attribute(*dom().find_by_id("call-ring-avatar"), "src"), c.avatar);
      EXPECT_FALSE(shows("call-ring-avatar-placeholder"));
    } else {
      EXPECT_FALSE(shows("call-ring-avatar"));
      ASSERT_TRUE(shows("call-ring-avatar-placeholder"));
      EXPECT_EQ(dom().style(*dom().find_by_id("call-ring-avatar-placeholder"), "background"), "#ffffff");
    }
    // Going back to Idle takes the ring screen down, so the next case mounts a fresh one.
    act([] { calls::CALL_STATE.set(states::Idle{}); });
  }
  // The loop ended in Idle, and the style tag is in the page only while the ring screen is, so it
  // has to ring once more.
  ring(CallMode::Voice1on1);
  EXPECT_NE(dom().html().find("@keyframes ringPulse"), std::string::npos);
  EXPECT_NE(dom().html().find("prefers-reduced-motion"), std::string::npos);
}

TEST_F(CallOverlayTest, DeclineEndsTheRingAsDeclinedFromTheCircleOrItsWord) {
  for (const char* control : {"call-ring-decline", "call-ring-decline-label"}) {
    SCOPED_TRACE(control);
    ring(CallMode::Voice1on1);
    dom().click(*dom().find_by_id(control));
    dom().settle();
    EXPECT_FALSE(shows("call-ring-screen"));
    // Declining does not go straight to Idle: the state becomes Ended with Declined, and the toast
    // replaces the ring.
    EXPECT_EQ(text_of("call-ended-text"), "Call declined.");
    act([] { calls::CALL_STATE.set(states::Idle{}); });
  }
}

TEST_F(CallOverlayTest, TheEndedToastSaysHowTheCallEndedAndOnlyAFailureHasOk) {
  const struct {
    CallOutcome outcome;
    const char* text;
  } cases[] = {
      {{CallOutcome::Kind::HungUp, {}}, "Call ended."},
      {{CallOutcome::Kind::RemoteHungUp, {}}, "Call ended."},
      {{CallOutcome::Kind::Declined, {}}, "Call declined."},
      {CallOutcome::failed("network: refused"), "Call failed: network: refused"},
      {{CallOutcome::Kind::TimeLimit, {}}, "Call ended (2-hour limit reached)."},
      {CallOutcome::already_ended("This call has already ended."), "This call has already ended."},
      {{CallOutcome::Kind::Missed, {}}, "Missed call."},
      {{CallOutcome::Kind::Busy, "Drew Lane"}, "Drew Lane is in another call."},
  };
  // Counts up before each use, so the eight cases end at 1001 to 1008 and each gets a toast of its
  // own.
  std::int64_t at = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    end(c.outcome, ++at);
    EXPECT_EQ(text_of("call-ended-text"), c.text);
    const bool failed = c.outcome.kind == CallOutcome::Kind::Failed;
    EXPECT_EQ(shows("call-ended-ok"), failed);
    // A click on the box, or on OK, dismisses it.
    dom().click(*dom().find_by_id(failed ? "call-ended-ok" : "call-ended-toast"));
    dom().settle();
    // Dismissal has to change the state itself, not just hide the toast.
    EXPECT_EQ(calls::CALL_STATE.peek(), calls::CallState(states::Idle{}));
    EXPECT_FALSE(shows("call-ended-toast"));
  }
  // Set by hand because end() always uses Voice1on1, and Missed is the one text that depends on
  // the mode.
  act([] {
    calls::CALL_STATE.set(states::Ended{{CallOutcome::Kind::Missed, {}}, 5000, CallMode::Video1on1});
  });
  EXPECT_EQ(text_of("call-ended-text"), "Missed video call.");
}

TEST_F(CallOverlayTest, TheToastTimerClearsOnlyItsOwnEnd) {
  end({CallOutcome::Kind::HungUp, {}}, 100);
  // One millisecond short of kEndedToastMs, so that the next step of 1 ms pins down the exact
  // limit.
  dom().advance(3'999);
  EXPECT_TRUE(shows("call-ended-toast"));
  dom().advance(1);
  EXPECT_EQ(calls::CALL_STATE.peek(), calls::CallState(states::Idle{}));

  // A second call ends 2 s after the first: the first timer leaves it.
  end({CallOutcome::Kind::HungUp, {}}, 200);
  dom().advance(2'000);
  act([] { calls::CALL_STATE.set(states::Active{call_info(CallMode::Voice1on1), 1}); });
  end({CallOutcome::Kind::Declined, {}}, 300);
  // Now 4.5 s after the first end but 2.5 s after the second, so the first timer's moment has
  // passed and the toast must still be there. Another 1.5 s completes the second toast's 4 s.
  dom().advance(2'500);
  EXPECT_EQ(text_of("call-ended-text"), "Call declined.") << "the first toast's 4 s passed";
  dom().advance(1'500);
  EXPECT_EQ(calls::CALL_STATE.peek(), calls::CallState(states::Idle{})) << "its own 4 s";

  // Two ends in a row, the state never leaving Ended.
  end({CallOutcome::Kind::HungUp, {}}, 400);
  dom().advance(3'000);
  end({CallOutcome::Kind::Declined, {}}, 500);
  // The same sums for a direct replacement: 3 s and 1.5 s pass the first limit, and 1.5 s and 2.5
  // s make up the second. Only the end time tells the two apart here, as the state is Ended
  // throughout.
  dom().advance(1'500);
  EXPECT_EQ(text_of("call-ended-text"), "Call declined.");
  dom().advance(2'500);
  EXPECT_EQ(calls::CALL_STATE.peek(), calls::CallState(states::Idle{}));
}

TEST_F(CallOverlayTest, TheNoticeAndRoomFullModalsStackWithRoomFullOnTop) {
  act([] {
    calls::CALL_NOTICE.set(std::string(calls::kNoCallPermissionNotice));
    calls::CALL_ROOM_FULL.set(calls::RoomFull{.count = 16, .cap = 16});
  });
  const auto notice = dom().find_by_attribute("data-modal", "call-notice");
  const auto full = dom().find_by_attribute("data-modal", "call-room-full");
  ASSERT_TRUE(notice && full);
  const std::string html = dom().html();
  // The position in the HTML text stands for document order, which breaks the tie between equal
  // z-indexes.
  EXPECT_LT(html.find("data-modal=\"call-notice\""), html.find("data-modal=\"call-room-full\""))
      << "same z-index: the later one is on top";
  EXPECT_EQ(dom().style(*notice, "z-index"), "9600");
  EXPECT_EQ(dom().style(*full, "z-index"), "9600");
  EXPECT_EQ(text_of("call-room-full-title"), "Room is full");
  EXPECT_EQ(text_of("call-room-full-text"), "Room is full, try again");
  EXPECT_EQ(dom().text(*full).find("16"), std::string::npos) << "the count and cap are not shown";

  // The card lies inside the backdrop, so this click would close the modal if it were allowed to
  // reach it.
  dom().click(*dom().find_by_attribute("data-modal-card", "call-room-full"));
  dom().settle();
  EXPECT_TRUE(calls::CALL_ROOM_FULL.peek()) << "a click inside the card stays there";
  dom().click(*dom().find_by_id("call-room-full-ok"));
  dom().settle();
  EXPECT_FALSE(calls::CALL_ROOM_FULL.peek());
  EXPECT_TRUE(calls::CALL_NOTICE.peek()) << "the notice waits for its own OK";
  dom().click(*dom().find_by_id("call-notice-ok"));
  dom().settle();
  EXPECT_FALSE(calls::CALL_NOTICE.peek());
  // With both notices cleared and no call, the whole overlay has to vanish again.
  EXPECT_EQ(dom().html().find("<div"), std::string::npos);

  // A default value still counts as set, so the modal opens without a real count or cap.
  act([] { calls::CALL_ROOM_FULL.set(calls::RoomFull{}); });
  dom().click(*dom().find_by_attribute("data-modal", "call-room-full"));
  dom().settle();
  EXPECT_FALSE(calls::CALL_ROOM_FULL.peek()) << "the backdrop closes it";
}

TEST_F(CallOverlayTest, TheNoticeShowsUntilOkOrTheBackdrop) {
  // The card comes last because its click leaves the notice set. That case skips the checks for a
  // cleared notice, which hold for the other two.
  for (const char* dismiss : {"ok", "backdrop", "card"}) {
    act([] { calls::CALL_NOTICE.set(std::string(calls::kNoCallPermissionNotice)); });
    ASSERT_TRUE(shows("call-notice-text")) << dismiss;
    EXPECT_EQ(text_of("call-notice-text"), calls::kNoCallPermissionNotice);
    if (std::string(dismiss) == "ok") {
      dom().click(*dom().find_by_id("call-notice-ok"));
    } else if (std::string(dismiss) == "backdrop") {
      dom().click(*dom().find_by_attribute("data-modal", "call-notice"));
    } else {
      dom().click(*dom().find_by_attribute("data-modal-card", "call-notice"));
      dom().settle();
      EXPECT_TRUE(calls::CALL_NOTICE.peek()) << "a click inside the box keeps it";
      continue;
    }
    dom().settle();
    EXPECT_EQ(calls::CALL_NOTICE.peek(), std::nullopt) << dismiss;
    EXPECT_FALSE(shows("call-notice-text")) << dismiss;
  }
}

TEST_F(CallOverlayTest, TheScreenShareModalShowsOverTheSurface) {
  act([] {
    // The modal is mounted along with a live call only, so the notice needs an active call to be
    // seen. The connection time is the current one because the surface ends a call that has run
    // for two hours.
    calls::CALL_STATE.set(states::Active{call_info(CallMode::Video1on1), veltra::wall_clock_unix_ms()});
    calls::CALL_MEDIA_NOTICE.set("Camera/mic switching isn't available for this call yet.");
  });
  const auto modal = dom().find_by_attribute("data-modal", "call-screen-share");
  ASSERT_TRUE(modal);
  // Above the 9600 of the other modals, although it precedes them in the document.
  EXPECT_EQ(dom().style(*modal, "z-index"), "9750");
  EXPECT_TRUE(dom().find_by_text("Screen share unavailable"));
  dom().click(*dom().find_by_attribute("data-modal-card", "call-screen-share"));
  dom().settle();
  EXPECT_TRUE(calls::CALL_MEDIA_NOTICE.peek());
  dom().click(*dom().find_by_id("call-screen-share-ok"));
  dom().settle();
  EXPECT_FALSE(calls::CALL_MEDIA_NOTICE.peek());
  EXPECT_FALSE(dom().find_by_attribute("data-modal", "call-screen-share"));
}

}  // namespace
}  // namespace tavik::call_overlay
