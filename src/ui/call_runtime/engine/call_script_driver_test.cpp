/*
 * Drives the peer driver against a fake page and a virtual clock: sequenced commands with their
 * retries, media acquisition, event waits, and the event pump. A test opens a peer, often
 * publishes it as the active one, plays the page's side with page_send, and lets spawned work
 * proceed through run_until_idle, run_task or a clock advance. It then checks the commands the
 * page received, the captured log and the global call signals. Those signals outlive a test, so
 * the fixture winds down what is still running and resets them at the end.
 */
#include "src/ui/call_runtime/engine/call_script_driver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/calls/call_state.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_call_media.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::call_engine {
namespace {

using calls::AudioHealth;
using calls::CALL_AUDIO_HEALTH;
using calls::CALL_RUNTIME;
using nlohmann::json;
using veltra::testing::FakeScript;

// The destructor body runs while the clock and the fake media still exist, which is what lets
// leftover tasks finish there.
class CallScriptDriver : public ::testing::Test {
 protected:
  CallScriptDriver() : installed_(media_), log_(veltra::log::logger("calls")) {}
  ~CallScriptDriver() override {
    // Closing the pages first ends the waits on their channels. The 30 s that follow outlast the 5
    // s of retries and the 15 s verdict wait seen below, so tasks sleeping on those timers can run
    // out as well.
    for (const auto& peer : media_.peers()) peer->page_drop();
    clock_.advance(30000);
    veltra::testing::run_until_idle();
    // The reset comes last because a task woken by the lines above may still write to these
    // signals, and the next test would then start from its leftovers.
    veltra::reset_all_global_signals();
  }

  // Opens a direct peer and makes it the active one of `call_id`.
  std::shared_ptr<FakeScript> active_peer(const std::string& call_id = "c1") {
    // Two ends of one peer are in play: this handle is the driver's side and goes into
    // ACTIVE_PEER_SCRIPT, while the returned FakeScript is the page's side, on which the tests
    // read commands and send events.
    auto peer = open_call_peer(CallTransportKind::P2p, {});
    CALL_RUNTIME->active_peer = calls::ActiveNativePeer{call_id, "chan-1", false};
    *ACTIVE_PEER_SCRIPT = peer;
    // The peer opened above is the newest one, so last() is its page.
    return media_.last();
  }

  static std::vector<std::string> commands(const FakeScript& peer) {
    std::vector<std::string> out;
    for (const auto& sent : peer.received()) out.push_back(sent.dump());
    return out;
  }
  // Needs a page that has received a command, and the newest one must carry a seq: back() on an
  // empty list is undefined, and at() throws on a missing key.
  static std::uint64_t last_seq(const FakeScript& peer) {
    return peer.received().back().at("seq").get<std::uint64_t>();
  }

  veltra::testing::VirtualClock clock_;
  veltra::testing::FakeCallMedia media_;
  // Built from media_, so it must stay declared after it; members are constructed in this order
  // and destroyed in reverse.
  veltra::CallMediaInstallation installed_;
  veltra::testing::LogCapture log_;
  // Matches what active_peer() publishes by default. A pump started with this context for another
  // active call would take its peer for a replaced one.
  PeerContext context_{"c1", "chan-1", false};
};

// The first send plus ten resends make the eleven, and both the last resend and the giving up fall
// within 5000 ms.
TEST_F(CallScriptDriver, SequencedCommandIsSentElevenTimesThenGivenUp) {
  auto peer = active_peer();
  send_sequenced_command(*ACTIVE_PEER_SCRIPT, "c1", {{"cmd", "addIceCandidate"}}, "addIceCandidate", false);
  const auto seq = last_seq(*peer);
  EXPECT_TRUE(CALL_RUNTIME->pending_acks.contains(seq));
  clock_.advance(5000);
  ASSERT_EQ(peer->received().size(), 11u);
  // Resends repeat the same seq, so an ack for whichever copy arrived settles the command.
  // Comparing the whole object also shows that seq is the one key added.
  for (const auto& sent : peer->received()) EXPECT_EQ(sent, (json{{"cmd", "addIceCandidate"}, {"seq", seq}}));
  EXPECT_FALSE(CALL_RUNTIME->pending_acks.contains(seq));
  // A count of one shows that the failure is reported at the end and not once per resend.
  EXPECT_EQ(
      log_.count_containing("[native-webrtc] addIceCandidate never acked after bounded retry (call c1) — "
                            "giving up"),
      1u);
  // A second full retry span with no new command proves that the retry loop has ended, not just
  // paused.
  clock_.advance(5000);
  EXPECT_EQ(peer->received().size(), 11u);
}

TEST_F(CallScriptDriver, AckStopsRetriesAndSequenceGrows) {
  auto peer = active_peer();
  // The pump has to run here: it is what reads the ack from the page and takes its seq out of
  // pending_acks, which the retry loop goes by.
  start_call_event_pump(*ACTIVE_PEER_SCRIPT, context_);
  send_sequenced_command(*ACTIVE_PEER_SCRIPT, "c1", {{"cmd", "close"}}, "close", true);
  const auto first = last_seq(*peer);
  clock_.advance(1000);  // two resends
  peer->page_send({{"t", "ack"}, {"seq", first}});
  veltra::testing::run_until_idle();
  clock_.advance(5000);
  // One first send and two resends; the 5000 ms after the ack would have brought the count to
  // eleven had the loop gone on.
  EXPECT_EQ(peer->received().size(), 3u);
  EXPECT_FALSE(log_.contains("never acked"));
  send_sequenced_command(*ACTIVE_PEER_SCRIPT, "c1", {{"cmd", "detach"}}, "detach", true);
  // A seq must not be used again, or a late ack for the first command would settle the second. The
  // test asks for growth and not for a step of one.
  EXPECT_GT(last_seq(*peer), first);
}

// The last argument of send_sequenced_command decides what a replacement does to the retries: with
// false they stop once another call is active, with true they run to their end on the old handle.
// That is how a close still reaches the peer it is meant for.
TEST_F(CallScriptDriver, ReplacedPeerEndsRetriesUnlessResentAfterReplacement) {
  auto peer = active_peer();
  send_sequenced_command(*ACTIVE_PEER_SCRIPT, "c1", {{"cmd", "addIceCandidate"}}, "addIceCandidate", false);
  send_sequenced_command(*ACTIVE_PEER_SCRIPT, "c1", {{"cmd", "close"}}, "close", true);
  // The record changes while ACTIVE_PEER_SCRIPT keeps the old handle, so the same page goes on
  // receiving whatever is still resent.
  CALL_RUNTIME->active_peer = calls::ActiveNativePeer{"c2", "chan-1", false};
  clock_.advance(5000);
  std::size_t candidates = 0, closes = 0;
  // The conditional yields one of the two counters itself, so the increment lands in the chosen
  // one.
  for (const auto& sent : peer->received()) (sent.at("cmd") == "close" ? closes : candidates)++;
  EXPECT_EQ(candidates, 1u);
  EXPECT_EQ(closes, 11u);
  // The candidate gets the give-up line too, although it was sent once and its retries were cut
  // short by the replacement.
  EXPECT_TRUE(log_.contains("addIceCandidate never acked after bounded retry (call c1)"));
  EXPECT_TRUE(log_.contains("close never acked after bounded retry (call c1)"));
}

TEST_F(CallScriptDriver, SendFailureIsLoggedAndNothingStaysPending) {
  auto peer = active_peer();
  peer->refuse_sends();
  // The last argument is true, yet a refused first send outweighs it: no retry task is left and
  // the seq does not stay in pending_acks, where no ack could ever clear it.
  send_sequenced_command(*ACTIVE_PEER_SCRIPT, "c1", {{"cmd", "detach"}}, "detach", true);
  EXPECT_TRUE(CALL_RUNTIME->pending_acks.empty());
  EXPECT_TRUE(log_.contains("[native-webrtc] detach send failed (call c1) — evaluator gone"));
  EXPECT_EQ(veltra::testing::live_task_count(), 0u);
}

// With audio and video wanted, the order is both, audio alone, video alone. An attempt that would
// ask for neither is not sent, so a voice call makes two attempts and a call wanting nothing makes
// none.
TEST_F(CallScriptDriver, MediaAttemptsFallBackInOrder) {
  const struct {
    bool audio, video;
    std::vector<std::pair<bool, bool>> attempts;
  } cases[] = {
      {true, true, {{true, true}, {true, false}, {false, true}}},
      {true, false, {{true, false}, {true, false}}},  // a voice call: the third attempt wants nothing
      {false, false, {}},
  };
  for (const auto& c : cases) {
    auto script = open_call_peer(CallTransportKind::P2p, {});
    auto peer = media_.last();
    media_.on_open(nullptr);
    std::optional<std::expected<AcquiredMedia, std::string>> out;
    // Spawned instead of run to its end, because the loop below has to answer each request while
    // the acquisition is suspended. The lambda captures nothing and takes its values as
    // parameters: those live in the coroutine frame, whereas captures would go with the temporary
    // closure.
    veltra::spawn_detached(
        [](PeerScript s, PeerContext ctx, bool a, bool v, auto* out) -> veltra::Task<void> {
          out->emplace(co_await acquire_call_media(std::move(s), std::move(ctx), a, v));
        }(script, context_, c.audio, c.video, &out));
    for (std::size_t i = 0; i < c.attempts.size(); ++i) {
      veltra::testing::run_until_idle();
      // Exactly i + 1 commands shows that the next attempt waits for the error of the one before
      // it.
      ASSERT_EQ(peer->received().size(), i + 1);
      EXPECT_EQ(
          peer->received()[i],
          (json{{"cmd", "getUserMedia"}, {"audio", c.attempts[i].first}, {"video", c.attempts[i].second}}));
      // An unrelated event in between must neither end the attempt nor count as its answer.
      peer->page_send({{"t", "ice_candidate"}, {"candidate", "candidate:1 1 udp 1 127.0.0.1 5000 typ host"}});
      peer->page_send({{"t", "getusermedia_error"}, {"name", "NotFoundError"}, {"message", "none"}});
    }
    veltra::testing::run_until_idle();
    ASSERT_TRUE(out.has_value());
    // Running out of attempts is a success with no audio and no video, not an error, so the caller
    // can go on without capture.
    EXPECT_EQ(*out, AcquiredMedia{});
  }
}

TEST_F(CallScriptDriver, MediaReadyEndsAcquisitionAndClosedChannelFails) {
  auto script = open_call_peer(CallTransportKind::P2p, {});
  auto peer = media_.last();
  // Queued before the acquisition starts, so run_task finds its answer waiting. Both kinds are
  // asked for, but the result follows what the page reports: audio without video.
  peer->page_send({{"t", "media_ready"}, {"audio", true}, {"video", false}});
  auto got = veltra::testing::run_task(acquire_call_media(script, context_, true, true));
  EXPECT_EQ(got, (AcquiredMedia{true, false}));
  // A lost page differs from a failed capture: it surfaces as an error instead of falling back to
  // the next attempt or to empty media.
  peer->page_drop();
  auto closed = veltra::testing::run_task(acquire_call_media(script, context_, true, true));
  EXPECT_EQ(closed, std::unexpected(std::string("Error receiving query result: Receive channel closed")));
}

// A known error name gets its own text, an unknown one is put in brackets after a general text,
// and a missing name leaves the brackets out. A script error passes its message through, or a
// fixed text when it has none.
TEST_F(CallScriptDriver, WaitEndsWithTheCaptureOrScriptErrorText) {
  const struct {
    json event;
    std::string text;
  } cases[] = {
      {{{"t", "getusermedia_error"}, {"name", "NotAllowedError"}},
       "Permission denied. Allow camera/microphone access in your OS settings and try again."},
      {{{"t", "getusermedia_error"}, {"name", "NotFoundError"}},
       "No camera or microphone found on this device."},
      {{{"t", "getusermedia_error"}, {"name", "NotReadableError"}},
       "Camera or microphone is already in use by another app. Close it and try again."},
      {{{"t", "getusermedia_error"}, {"name", "OverconstrainedError"}},
       "Camera or microphone doesn't support the requested settings."},
      {{{"t", "getusermedia_error"}, {"name", "SecurityError"}}, "Calls require a secure connection."},
      {{{"t", "getusermedia_error"}, {"name", "AbortError"}},
       "Camera/microphone access was interrupted. Try again."},
      {{{"t", "getusermedia_error"}, {"name", "TypeError"}}, "Couldn't start camera/microphone (TypeError)."},
      {{{"t", "getusermedia_error"}}, "Couldn't start camera/microphone."},
      {{{"t", "js_error"}, {"message", "bad sdp"}}, "bad sdp"},
      {{{"t", "js_error"}}, "js error"},
  };
  for (const auto& c : cases) {
    // A fresh peer for each case keeps an event left unread by one wait from reaching the next.
    auto script = open_call_peer(CallTransportKind::P2p, {});
    auto peer = media_.last();
    peer->page_send({{"t", "connection_state"}, {"state", "new"}});  // skipped
    peer->page_send(c.event);
    auto got = veltra::testing::run_task(wait_for_call_event(script, context_, {"local_offer"}));
    EXPECT_EQ(got, std::unexpected(c.text)) << c.event.dump();
  }
  auto script = open_call_peer(CallTransportKind::P2p, {});
  media_.last()->page_send({{"t", "local_offer"}, {"sdp", "v=0"}});
  auto offer = veltra::testing::run_task(wait_for_call_event(script, context_, {"local_offer"}));
  ASSERT_TRUE(offer.has_value());
  // The awaited event comes back whole, with its payload beside the tag.
  EXPECT_EQ(offer->at("sdp"), "v=0");
}

// One long scenario whose steps depend on their order: the automatic re-acquire used up by the
// first bad probe decides what the second one does.
TEST_F(CallScriptDriver, PumpDrivesAudioHealthAndFallbackFlag) {
  auto peer = active_peer();
  start_call_event_pump(*ACTIVE_PEER_SCRIPT, context_);
  // Running until idle after each event lets the pump finish with it, so the checks see the effect
  // of that event alone.
  const auto step = [&](json event) {
    peer->page_send(std::move(event));
    veltra::testing::run_until_idle();
  };
  step({{"t", "audio_flow"}, {"ok", true}, {"reason", "connect"}, {"inDelta", 900}, {"outDelta", 800}});
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Flowing);
  EXPECT_TRUE(log_.contains("[native-webrtc] audio-flow probe OK (call c1, after connect, in 900 out 800)"));

  // A bad probe re-acquires once; the answer's ack ends the retries.
  step({{"t", "audio_flow"}, {"ok", false}, {"reason", "connect"}, {"inOk", false}, {"outOk", true}});
  EXPECT_TRUE(log_.contains(
      "[native-webrtc] audio-flow probe: NO audio bytes (call c1, after connect, inOk false outOk true)"));
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Recovering);
  EXPECT_TRUE(CALL_RUNTIME->auto_reacquired);
  ASSERT_EQ(peer->received().back().at("cmd"), "reacquireAudio");
  // The newest command is the reacquireAudio checked above, so last_seq gives the number to
  // acknowledge. Without this ack its resends would go on and mix with later commands.
  step({{"t", "ack"}, {"seq", last_seq(*peer)}});
  EXPECT_TRUE(CALL_RUNTIME->pending_acks.empty());
  step({{"t", "audio_reacquired"}, {"ok", true}});
  EXPECT_TRUE(log_.contains("[native-webrtc] audio reacquired (call c1) — awaiting probe verdict"));
  // The same kind of bad probe now gives Stalled instead of Recovering, because auto_reacquired is
  // already set and no second automatic attempt is made.
  step({{"t", "audio_flow"}, {"ok", false}, {"reason", "reacquire"}, {"inOk", false}, {"outOk", false}});
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Stalled);

  step({{"t", "audio_reacquired"}, {"ok", false}, {"why", "no track"}});
  EXPECT_TRUE(log_.contains("[native-webrtc] audio reacquire FAILED (call c1): no track"));
  step({{"t", "getusermedia_error"}, {"name", "NotFoundError"}, {"message", "gone"}});
  EXPECT_TRUE(log_.contains("[native-webrtc] mid-call getUserMedia error: gone"));

  // "connected" disarms the fallback. "failed" arms it, and its timer, run at
  // once, finds no live call of this peer's (none is on screen): the peer goes.
  CALL_RUNTIME->fallback_armed = true;
  step({{"t", "connection_state"}, {"state", "connected"}});
  EXPECT_FALSE(CALL_RUNTIME->fallback_armed);
  step({{"t", "connection_state"}, {"state", "failed"}});
  EXPECT_TRUE(log_.contains("[native-webrtc] call c1 connection_state = failed"));
  EXPECT_FALSE(CALL_RUNTIME->active_peer);
  EXPECT_EQ(peer->received().back().at("cmd"), "close");

  step({{"t", "closed"}});
  // 20 s is longer than the retries and the 15 s verdict wait, so a count of zero means that the
  // pump ended on the closed event and no timer stayed behind.
  clock_.advance(20000);
  EXPECT_EQ(veltra::testing::live_task_count(), 0u);
}

TEST_F(CallScriptDriver, PumpOfAReplacedPeerEndsAtItsNextEvent) {
  auto peer = active_peer();
  start_call_event_pump(*ACTIVE_PEER_SCRIPT, context_);
  // Put in by hand, so that its removal can come from nothing but the ack event below.
  CALL_RUNTIME->pending_acks.insert(77);
  CALL_RUNTIME->active_peer = calls::ActiveNativePeer{"c2", "room", true};
  peer->page_send({{"t", "ack"}, {"seq", 77}});  // acks still count
  // The first failed event makes the pump notice the replacement and stop. Were either one acted
  // on, the fallback would be armed for a call that is no longer this peer's.
  peer->page_send({{"t", "connection_state"}, {"state", "failed"}});
  peer->page_send({{"t", "connection_state"}, {"state", "failed"}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(CALL_RUNTIME->pending_acks.contains(77));
  EXPECT_FALSE(CALL_RUNTIME->fallback_armed);
  // The page is still open here, so the pump ended by its own check and not through a closed
  // channel.
  EXPECT_EQ(veltra::testing::live_task_count(), 0u);
}

TEST_F(CallScriptDriver, VerdictTimerDegradesAnUnansweredReacquire) {
  auto peer = active_peer();
  start_call_event_pump(*ACTIVE_PEER_SCRIPT, context_);
  reacquire_audio_now();
  // A re-acquire asked for by hand uses up the automatic one as well.
  EXPECT_TRUE(CALL_RUNTIME->auto_reacquired);
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Recovering);
  ASSERT_EQ(peer->received().back().at("cmd"), "reacquireAudio");
  // One millisecond short of the verdict limit. The retries have been given up long before, and
  // that alone leaves the health at Recovering.
  clock_.advance(14999);
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Recovering);
  EXPECT_TRUE(log_.contains("reacquireAudio(user) never acked after bounded retry (call c1)"));
  clock_.advance(1);
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Stalled);
  EXPECT_TRUE(
      log_.contains("[native-webrtc] audio reacquire produced no verdict in 15s — degrading to Stalled"));

  // A verdict in time keeps it.
  reacquire_audio_now();
  peer->page_send(
      {{"t", "audio_flow"}, {"ok", true}, {"reason", "reacquire"}, {"inDelta", 1}, {"outDelta", 1}});
  // The full 15 s pass after the good probe, so a verdict timer that ignored the probe would have
  // turned Flowing into Stalled.
  clock_.advance(15000);
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Flowing);
}

// The flag must stay unset too: otherwise a call opened later would have lost its automatic
// re-acquire before it began.
TEST_F(CallScriptDriver, ReacquireWithoutAPeerDoesNothing) {
  reacquire_audio_now();
  EXPECT_EQ(CALL_AUDIO_HEALTH.peek(), AudioHealth::Unknown);
  EXPECT_FALSE(CALL_RUNTIME->auto_reacquired);
  EXPECT_EQ(veltra::testing::live_task_count(), 0u);
}

}  // namespace
}  // namespace tavik::call_engine
