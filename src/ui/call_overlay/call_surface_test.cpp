/*
 * Checks the timer functions on plain values, then mounts CallOverlay in a TestDom and compares
 * what it renders with the call signals. A test sets global signals or fires clicks and pointer
 * events, lets the tree settle or advances the clock, and reads text, styles and attributes back.
 * Signals and the outbound frame queue are shared by the whole process, so the fixture resets them
 * around each test. Tests that mount anew for each case reset the signals inside their loop as
 * well.
 */
#include "src/ui/call_overlay/call_surface.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src/ui/call_overlay/call_overlay.h"
#include "src/ui/calls/call_log/append_call_log.h"
#include "src/ui/calls/call_window_position.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_overlay {
namespace {

namespace states = calls::call_states;
using calls::CALL_STATE;
using calls::CallMode;
using calls::CallParticipant;
using veltra::testing::TestDom;

constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

// Filled by position, so a change in the order of CallInfo's members has to be followed here.
// Calls in these tests differ only in mode.
calls::CallInfo call_info(CallMode mode) { return {"call-1", kDm, "Nina", "", mode}; }

// The account id is left unset, which is why the sheet test expects no handle line. With the
// defaults the person counts as streaming.
CallParticipant tile(std::string element_id, bool camera_off = false, bool muted = false) {
  CallParticipant out;
  out.display_name = "Person " + element_id;
  // Moved from only after the line above has read it for the name.
  out.element_id = std::move(element_id);
  out.camera_off = camera_off;
  out.muted = muted;
  return out;
}

veltra::PointerData pointer_at(double x, double y) {
  veltra::PointerData data;
  data.client_x = x;
  data.client_y = y;
  return data;
}

// connect() puts a two-person call on screen; the other helpers read the result. The hook
// installed in SetUp captures the fixture, so it must not outlive it.
class InCallSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    veltra::reset_all_global_signals();
    // Called for its effect of emptying the queue, so frames left from earlier are not counted in
    // this test.
    wire::take_outbound_frames();
    calls::install_call_log_hooks(
        {.spawn_call_end = [this](std::string, std::string reason, std::optional<std::uint64_t>) {
          ends_.push_back(reason);
        }});
  }
  void TearDown() override {
    // Replaces the hook that holds a pointer to this fixture before the fixture is destroyed.
    calls::install_call_log_hooks({});
    wire::take_outbound_frames();
    veltra::reset_all_global_signals();
  }

  // A call of the mode in the state, with its tiles; the surface mounted in the overlay.
  static void connect(TestDom& dom, CallMode mode, std::int64_t connected_ago_ms = 0) {
    CallParticipant remote = tile("app-remote-video");
    remote.slot = 1;  // its own seat in the grid
    calls::CALL_PARTICIPANTS.set({tile("app-local-video"), std::move(remote)});
    // The connection moment comes from the dom's own clock, so elapsed time depends on advance()
    // and not on how long the test takes. The default of 0 starts the timer at "In call 00:00".
    CALL_STATE.set(states::Active{call_info(mode), dom.clock().wall_clock_unix_ms() - connected_ago_ms});
    // A set signal shows in the tree only after the pending renders have run.
    dom.settle();
  }
  // Gives nullopt for an element that is not rendered. Tests use that to check absence, and
  // dereference it directly only where the element has to be there.
  static std::optional<veltra::ElementId> test_id(const TestDom& dom, const char* name) {
    return dom.find_by_attribute("data-app-test", name);
  }
  // Needs a shown call in a form with a bottom bar; in the mini window there is no timer to
  // dereference.
  static std::string timer(const TestDom& dom) { return dom.text(*test_id(dom, "call-timer")); }
  // Empties the queue while counting, so a second call straight after returns 0.
  static std::size_t hangups_sent() {
    std::size_t count = 0;
    for (const auto& framed : wire::take_outbound_frames()) {
      // The decoder is given the frame without its first four bytes. A queued entry shorter than
      // that would make substr throw and fail the test.
      auto frame = wire::decode_wire_frame(std::string_view(framed).substr(4));
      // Frames that do not decode, or that carry something other than a hangup, are passed over
      // without failing.
      if (frame && frame->has_call_signal_frame() && frame->call_signal_frame().has_call_hangup()) ++count;
    }
    return count;
  }

  std::vector<std::string> ends_;
};

TEST(FormatCallTimer, MinutesAndSecondsWithoutCap) {
  // 999 and 59,999 lie just below a full second and a full minute and must round down.
  // 6,000,000,000 ms is 100,000 minutes, which shows that the minutes grow past two digits.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "00:00"},      {999, "00:00"},       {59'999, "00:59"},
      {60'000, "01:00"}, {3'725'000, "62:05"}, {6'000'000'000, "100000:00"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(format_call_timer(ms), text) << ms;
}

TEST(CallTimerText, CountsFromTheRightMomentAndNeverBackwards) {
  // A fixed moment passed in as an argument, so this test needs neither a dom nor a clock.
  const std::int64_t now = 1'800'000'000'000;
  const calls::CallState active = states::Active{call_info(CallMode::Voice1on1), now - 3'725'000};
  // Connected 50 seconds after "now", as happens when the clock is set back during a call.
  const calls::CallState clock_back = states::Active{call_info(CallMode::Voice1on1), now + 50'000};
  const calls::CallState outgoing = states::Outgoing{call_info(CallMode::Voice1on1)};
  EXPECT_EQ(call_timer_text(active, now - 10, now), "In call 62:05") << "the ring start is not its clock";
  EXPECT_EQ(call_timer_text(clock_back, 0, now), "In call 00:00");
  // 7,500 ms is seven whole seconds; the half is dropped.
  EXPECT_EQ(call_timer_text(outgoing, now - 7'500, now), "Ringing 00:07");
  EXPECT_EQ(call_timer_text(outgoing, now + 1, now), "Ringing 00:00");
  // A ring start is given, yet a state without a call has to yield no text at all.
  EXPECT_EQ(call_timer_text(states::Idle{}, now - 7'500, now), "");
}

TEST_F(InCallSurfaceTest, ThreeFormsAndTheirPlaces) {
  struct Case {
    CallMode mode;
    bool minimized;
    std::optional<calls::CallWindowPosition> position;
    const char* form;
    // Only the properties that tell the forms apart; those common to all forms are checked once in
    // the loop.
    std::vector<std::pair<const char*, const char*>> look;
  };
  // The top expected when no position is stored: 64px below the safe-area inset. A stored top is
  // added to the same inset, as the case with 700 shows.
  const char* kSafeTop = "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 64px)";
  const Case cases[] = {
      {CallMode::Voice1on1,
       false,
       std::nullopt,
       "whole",
       {{"top", "0"}, {"bottom", "0"}, {"left", "0"}, {"right", "0"}, {"height", "auto"}}},
      {CallMode::Video1on1, false, std::nullopt, "whole", {{"bottom", "0"}, {"width", "auto"}}},
      {CallMode::VoiceGroup,
       false,
       std::nullopt,
       "group",
       {{"top", "0"}, {"bottom", "auto"}, {"height", "58vh"}}},
      {CallMode::VideoGroup, false, std::nullopt, "group", {{"height", "58vh"}}},
      {CallMode::Voice1on1,
       true,
       std::nullopt,
       "mini",
       {{"width", "104px"}, {"height", "52px"}, {"right", "10px"}, {"top", kSafeTop}}},
      {CallMode::VideoGroup, true, std::nullopt, "mini", {{"width", "104px"}, {"height", "52px"}}},
      {CallMode::Video1on1,
       true,
       calls::CallWindowPosition{.right = 12.5, .top = 700},
       "mini",
       {{"right", "12.5px"},
        {"top", "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 700px)"}}},
  };
  for (const Case& c : cases) {
    // Runs before the new dom mounts, so the minimized flag and the position of the previous case
    // do not carry over.
    veltra::reset_all_global_signals();
    TestDom dom(CallOverlay);
    connect(dom, c.mode);
    calls::CALL_MINIMIZED.set(c.minimized);
    calls::CALL_WINDOW_POSITION.set(c.position);
    dom.settle();
    // An assertion that stops the test, since the lines after it dereference the root.
    const auto root = dom.find_by_id("call-pip-root");
    ASSERT_TRUE(root);
    EXPECT_EQ(dom.attribute(*root, "data-call-form"), c.form);
    EXPECT_EQ(dom.style(*root, "position"), "fixed");
    EXPECT_EQ(dom.style(*root, "z-index"), "9500");
    EXPECT_EQ(dom.style(*root, "background"), "#000");
    for (const auto& [property, value] : c.look)
      EXPECT_EQ(dom.style(*root, property), value) << c.form << " " << property;
    // The box is looked up in the mini form too: it must be hidden, not absent.
    EXPECT_EQ(dom.style(*dom.find_by_id("call-grid-box"), "display"), c.minimized ? "none" : "flex");
    EXPECT_EQ(test_id(dom, "call-header").has_value(), !c.minimized);
    EXPECT_EQ(test_id(dom, "call-bottom-bar").has_value(), !c.minimized);
    EXPECT_EQ(test_id(dom, "call-drag-strip").has_value(), c.minimized);
  }
}

TEST_F(InCallSurfaceTest, MinimizeAndRestoreKeepTheVideoElements) {
  TestDom dom(CallOverlay);
  connect(dom, CallMode::Video1on1);
  // The ids are kept to be compared after each change of form. Finding some element of that name
  // would not be enough, because a newly created video element starts without the stream attached
  // to the old one.
  const auto local = dom.find_by_id("app-local-video");
  const auto remote = dom.find_by_id("app-remote-video");
  ASSERT_TRUE(local && remote);
  // Also required before minimizing, so that the test starts from a grid that is fully built.
  ASSERT_TRUE(dom.find_by_id("app-remote-video-frame"));

  dom.click(*test_id(dom, "call-minimize"));
  EXPECT_TRUE(calls::CALL_MINIMIZED.peek());
  EXPECT_EQ(dom.style(*dom.find_by_id("call-grid-box"), "display"), "none");
  EXPECT_EQ(dom.find_by_id("app-local-video"), local);
  EXPECT_EQ(dom.find_by_id("app-remote-video"), remote);

  dom.click(*test_id(dom, "call-mini-back"));
  EXPECT_FALSE(calls::CALL_MINIMIZED.peek());
  EXPECT_EQ(dom.style(*dom.find_by_id("call-grid-box"), "display"), "flex");
  EXPECT_EQ(dom.find_by_id("app-local-video"), local);
  EXPECT_EQ(dom.find_by_id("app-remote-video"), remote);
}

TEST_F(InCallSurfaceTest, TheStripDragsTheMiniWindowWithinItsBounds) {
  struct Case {
    double dx, dy;
    double right, top;
  };
  // From (10, 64), below the chat's header and its gear: right = 10 - dx
  // within 6..280, top = 64 + dy within 0..742.
  const Case cases[] = {
      {-100, 50, 110, 114}, {-5000, 0, 280, 64}, {5000, 0, 6, 64}, {0, -5000, 10, 0}, {0, 5000, 10, 742},
  };
  for (const Case& c : cases) {
    veltra::reset_all_global_signals();
    TestDom dom(CallOverlay);
    connect(dom, CallMode::Voice1on1);
    // Minimizing with no stored position is what puts the window at the starting point the cases
    // count from.
    dom.click(*test_id(dom, "call-minimize"));
    EXPECT_FALSE(test_id(dom, "call-window-drag-layer"));
    // The press on the strip brings up the layer. Move and release are then fired on the layer,
    // which takes over the pointer for the rest of the drag.
    dom.fire(*test_id(dom, "call-drag-strip"), "pointerdown", pointer_at(200, 300));
    const auto layer = test_id(dom, "call-window-drag-layer");
    ASSERT_TRUE(layer);
    EXPECT_EQ(dom.style(*layer, "z-index"), "9600");
    // Only the distance from the press at (200, 300) matters, so each case adds its offset to that
    // point.
    dom.fire(*layer, "pointermove", pointer_at(200 + c.dx, 300 + c.dy));
    dom.fire(*layer, "pointerup", pointer_at(200 + c.dx, 300 + c.dy));
    EXPECT_FALSE(test_id(dom, "call-window-drag-layer"));
    EXPECT_EQ(calls::CALL_WINDOW_POSITION.peek(), (calls::CallWindowPosition{.right = c.right, .top = c.top}))
        << c.dx << "," << c.dy;
    // Letting go after a drag must not count as a click that restores the window.
    EXPECT_TRUE(calls::CALL_MINIMIZED.peek());
  }

  // A press on "Back" or on the window's body is no drag.
  veltra::reset_all_global_signals();
  TestDom dom(CallOverlay);
  connect(dom, CallMode::Voice1on1);
  dom.click(*test_id(dom, "call-minimize"));
  dom.fire(*test_id(dom, "call-mini-back"), "pointerdown", pointer_at(200, 300));
  EXPECT_FALSE(test_id(dom, "call-window-drag-layer"));
}

TEST_F(InCallSurfaceTest, AudioBannerOnlyForTroubleAndNeverInTheMiniWindow) {
  struct Case {
    calls::AudioHealth health;
    bool minimized;
    const char* text;  // none: no banner
    const char* retry;
    bool disabled;
  };
  const Case cases[] = {
      {calls::AudioHealth::Unknown, false, nullptr, nullptr, false},
      {calls::AudioHealth::Flowing, false, nullptr, nullptr, false},
      {calls::AudioHealth::Stalled, false, "Audio not connected.", "Retry audio", false},
      {calls::AudioHealth::Recovering, false, "Reconnecting audio\u2026", "Retrying\u2026", true},
      {calls::AudioHealth::Stalled, true, nullptr, nullptr, false},
      {calls::AudioHealth::Recovering, true, nullptr, nullptr, false},
  };
  // One dom serves all cases, so the banner also has to appear and vanish as the signals change,
  // not just be right on first mount.
  TestDom dom(CallOverlay);
  connect(dom, CallMode::Voice1on1);
  for (const Case& c : cases) {
    calls::CALL_AUDIO_HEALTH.set(c.health);
    calls::CALL_MINIMIZED.set(c.minimized);
    dom.settle();
    const auto banner = test_id(dom, "call-audio-banner");
    // Streams the health and the form, because several cases share the same expected text or none.
    ASSERT_EQ(banner.has_value(), c.text != nullptr) << static_cast<int>(c.health) << c.minimized;
    if (!banner) continue;
    // Compares the beginning only, as the banner's text goes on with the labels of its buttons.
    EXPECT_TRUE(dom.text(*banner).starts_with(c.text));
    const auto retry = *test_id(dom, "call-audio-retry");
    EXPECT_EQ(dom.text(retry), c.retry);
    EXPECT_EQ(dom.attribute(retry, "disabled").has_value(), c.disabled);
    // An enabled button carries no opacity at all, hence nullopt and not "1".
    EXPECT_EQ(dom.style(retry, "opacity"), c.disabled ? std::optional<std::string>("0.6") : std::nullopt);
    EXPECT_TRUE(test_id(dom, "call-again"));
  }
}

TEST_F(InCallSurfaceTest, HeaderShowsTheModeAndTheLinkQuality) {
  const std::pair<CallMode, const char*> labels[] = {{CallMode::Voice1on1, "1-on-1 call"},
                                                     {CallMode::Video1on1, "1-on-1 video call"},
                                                     {CallMode::VoiceGroup, "group call"},
                                                     {CallMode::VideoGroup, "group video call"}};
  for (const auto& [mode, label] : labels) EXPECT_EQ(call_mode_label(mode), label);

  struct Case {
    std::uint8_t quality;
    bool reconnecting;
    const char* label;
    int lit;
    const char* colour;
    const char* title;
  };
  // Each step down in quality costs one bar and changes the colour. The last row pairs the best
  // quality with reconnecting, so its single amber bar proves that reconnecting wins over three
  // green ones.
  const Case cases[] = {
      {0, false, "group video call", 3, "#23a55a", "Connection quality"},
      {1, false, "group video call", 2, "#faa61a", "Connection quality"},
      {2, false, "group video call", 1, "#f04747", "Connection quality"},
      {0, true, "Reconnecting\u2026", 1, "#faa61a", "Reconnecting\u2026"},
  };
  TestDom dom(CallOverlay);
  connect(dom, CallMode::VideoGroup);
  for (const Case& c : cases) {
    calls::CALL_QUALITY.set(c.quality);
    calls::CALL_RECONNECTING.set(c.reconnecting);
    dom.settle();
    EXPECT_EQ(dom.text(*test_id(dom, "call-mode-label")), c.label);
    EXPECT_EQ(dom.attribute(*test_id(dom, "call-quality"), "title"), c.title);
    const auto lit = dom.find_all_by_attribute("data-call-bar", "lit");
    EXPECT_EQ(static_cast<int>(lit.size()), c.lit) << int(c.quality) << c.reconnecting;
    for (const auto bar : lit) EXPECT_EQ(dom.style(bar, "background"), c.colour);
    // The unlit bars keep the grey whatever colour the lit ones have. At full quality this loop
    // has nothing to check.
    for (const auto bar : dom.find_all_by_attribute("data-call-bar", "off"))
      EXPECT_EQ(dom.style(bar, "background"), "rgba(255,255,255,0.25)");
  }
}

TEST_F(InCallSurfaceTest, TimerRingsThenCountsFromTheConnection) {
  TestDom dom(CallOverlay);
  calls::CALL_PARTICIPANTS.set({tile("app-local-video"), tile("app-remote-video")});
  // Ringing time counts from this signal; the Outgoing state is built from the call's info alone.
  calls::CALL_RING_STARTED_AT_MS.set(dom.clock().wall_clock_unix_ms());
  CALL_STATE.set(states::Outgoing{call_info(CallMode::Voice1on1)});
  dom.settle();
  EXPECT_EQ(timer(dom), "Ringing 00:00");
  EXPECT_TRUE(test_id(dom, "call-end"));
  EXPECT_EQ(dom.text(*test_id(dom, "call-end")), "Click here to end call");
  // Lets three one-second ticks pass, and each makes the surface compute its text again.
  dom.advance(3'000);
  EXPECT_EQ(timer(dom), "Ringing 00:03");

  // The connection moment is now, so the three seconds of ringing must not be part of the call's
  // time.
  CALL_STATE.set(states::Active{call_info(CallMode::Voice1on1), dom.clock().wall_clock_unix_ms()});
  dom.settle();
  EXPECT_EQ(timer(dom), "In call 00:00");
  dom.advance(2'000);
  EXPECT_EQ(timer(dom), "In call 00:02");

  // A clock set backwards shows no negative time.
  dom.clock().set_wall_clock(dom.clock().wall_clock_unix_ms() - 600'000);
  // The tick brings the new render. By then the connection lies about ten minutes ahead of the
  // clock, so the elapsed time is negative and shows as zero.
  dom.advance(1'000);
  EXPECT_EQ(timer(dom), "In call 00:00");

  CALL_STATE.set(
      states::Active{call_info(CallMode::Voice1on1), dom.clock().wall_clock_unix_ms() - 3'725'000});
  // The second that passes adds to the 3,725,000 ms already gone: 3,726,000 ms is 62 minutes and 6
  // seconds.
  dom.advance(1'000);
  EXPECT_EQ(timer(dom), "In call 62:06");
}

TEST_F(InCallSurfaceTest, ParticipantsChipAndSheet) {
  TestDom dom(CallOverlay);
  // A single person in a group call, to tell the number present from the capacity of 16.
  calls::CALL_PARTICIPANTS.set({tile("app-sfu-00000001", true, true)});
  calls::CALL_RING_STARTED_AT_MS.set(dom.clock().wall_clock_unix_ms());
  CALL_STATE.set(states::Outgoing{call_info(CallMode::VoiceGroup)});
  dom.settle();
  EXPECT_EQ(dom.text(*test_id(dom, "call-people")), "1 of 16");

  // Replaces both the state and the participants, so the same mounted chip must now show two
  // people and the one-to-one capacity.
  connect(dom, CallMode::Voice1on1);
  EXPECT_EQ(dom.text(*test_id(dom, "call-people")), "2 of 2");

  // Camera off and muted is watching; camera off alone is streaming.
  calls::CALL_PARTICIPANTS.set({tile("app-local-video", true, false), tile("app-remote-video", true, true)});
  dom.settle();
  EXPECT_FALSE(test_id(dom, "call-sheet"));
  dom.click(*test_id(dom, "call-people"));
  ASSERT_TRUE(test_id(dom, "call-sheet"));
  EXPECT_EQ(dom.text(*test_id(dom, "call-sheet-title")), "In this call \u00b7 2 of 2");
  EXPECT_EQ(dom.text(*test_id(dom, "call-sheet-subtitle")), "1 streaming \u00b7 1 watching");
  const auto badges = dom.find_all_by_attribute("data-app-test", "call-sheet-badge");
  // Stops the test on a wrong number, as the next lines index the list. The badges come in
  // participant order.
  ASSERT_EQ(badges.size(), 2u);
  EXPECT_EQ(dom.text(badges[0]), "Streaming");
  EXPECT_EQ(dom.text(badges[1]), "Watching");
  EXPECT_FALSE(test_id(dom, "call-sheet-handle")) << "no known handle, no \"@\" line";

  dom.click(*test_id(dom, "call-sheet"));
  EXPECT_TRUE(test_id(dom, "call-sheet")) << "a click inside keeps it";
  // The layer is the backdrop around the card, and a click on it closes the sheet.
  dom.click(*test_id(dom, "call-sheet-layer"));
  EXPECT_FALSE(test_id(dom, "call-sheet"));
}

TEST_F(InCallSurfaceTest, AnAnsweredCallReadsConnectingUntilItsMediaFlow) {
  TestDom dom(CallOverlay);
  // Set before the call connects, so a running time is not what the first look at the timer finds.
  calls::CALL_CONNECTING.set(true);
  connect(dom, CallMode::Video1on1);
  EXPECT_EQ(timer(dom), "Connecting\u2026");
  calls::CALL_CONNECTING.set(false);
  dom.settle();
  // The clock has not been advanced since the connection, so the time that replaces the text
  // starts at zero.
  EXPECT_EQ(timer(dom), "In call 00:00");
  // While it reconnects its time does not run on as if the call went on.
  calls::CALL_RECONNECTING.set(true);
  dom.settle();
  EXPECT_EQ(timer(dom), "Reconnecting\u2026");
  // Clearing the flag brings the time back, still counted from the same connection moment.
  calls::CALL_RECONNECTING.set(false);
  dom.settle();
  EXPECT_EQ(timer(dom), "In call 00:00");
}

TEST_F(InCallSurfaceTest, EndControlsHangUp) {
  for (const char* control : {"call-end", "call-mini-end"}) {
    veltra::reset_all_global_signals();
    TestDom dom(CallOverlay);
    connect(dom, CallMode::Video1on1);
    // The small end button exists only in the mini window, so the call is minimized first.
    if (std::string(control) == "call-mini-end") dom.click(*test_id(dom, "call-minimize"));
    // Drops whatever connecting or minimizing may have queued, so that the count below covers the
    // click alone.
    wire::take_outbound_frames();
    dom.click(*test_id(dom, control));
    EXPECT_TRUE(std::holds_alternative<states::Ended>(CALL_STATE.peek())) << control;
    EXPECT_EQ(hangups_sent(), 1u) << control;
    // An ended call has no surface, so the root must leave the tree along with the state change.
    EXPECT_FALSE(dom.find_by_id("call-pip-root")) << control;
  }
}

}  // namespace
}  // namespace tavik::call_overlay
