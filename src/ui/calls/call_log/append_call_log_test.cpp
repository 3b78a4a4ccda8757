/*
 * Drives the end of a call against a cached chat, a recording end request and a virtual clock.
 * Most fixture tests fill the cache, set CALL_STATE, end the call and then compare the cached
 * lines, the requests sent, the ended ids and the new state. The plain tests at the end cover the
 * registries of ended and open group calls and the duration text. Signals and the account's store
 * are shared by the whole process, so the fixture resets them on both sides of a test.
 */
#include "src/ui/calls/call_log/append_call_log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/models/clock.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::calls {
namespace {

using call_states::Active;
using call_states::Incoming;
using call_states::Outgoing;
using Kind = CallOutcome::Kind;

// An outcome with an empty detail text, for the kinds whose text the test does not look at.
CallOutcome out(Kind kind) { return {kind, ""}; }

constexpr const char* kChat = "app-dm:tavikaccountid1-tavikaccountid7";

// One call of the end request hook, kept with its arguments; the defaulted comparison lets whole
// lists be compared at once.
struct EndRequest {
  std::string call_id;
  std::string reason;
  std::optional<std::uint64_t> seconds;
  bool operator==(const EndRequest&) const = default;
};

// The fixture's helpers all work on the one chat kChat, so a line put in by cache() is the line
// that append_call_log_message finds through the call's channel_id.
class AppendCallLog : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    veltra::reset_all_global_signals();
    // Without this, a bump made by an earlier test or case could hold back the one a test counts.
    signal_queue::testing::reset_refresh_tick_throttle();
    sent_.clear();
    // The hook records instead of sending. It captures the fixture itself, so it must not stay
    // installed once the test is over.
    install_call_log_hooks(
        {.spawn_call_end = [this](std::string id, std::string reason, std::optional<std::uint64_t> seconds) {
          sent_.push_back({std::move(id), std::move(reason), seconds});
        }});
  }
  void TearDown() override {
    // Takes out the hook that points at this fixture before the fixture is destroyed.
    install_call_log_hooks({});
    veltra::reset_all_global_signals();
    app_client_store::testing::start_fresh_account();
  }

  static void cache(std::vector<std::string> bodies) {
    std::vector<wire::ChatMessage> messages;
    // The ids rise from 101, so each message has its own and they follow the order of the bodies.
    std::int64_t id = 100;
    for (auto& body : bodies) {
      wire::ChatMessage m;
      m.set_text(std::move(body));
      m.set_server_message_id(++id);
      messages.push_back(std::move(m));
    }
    chat_local::save_chat_messages_local(kChat, std::move(messages));
  }
  static std::vector<std::string> cached() {
    std::vector<std::string> bodies;
    // A chat that was never cached gives an empty list here, the same as an empty one; a test that
    // needs to tell them apart asks the cache directly.
    if (auto messages = chat_local::load_cached_chat_messages(kChat))
      for (const auto& m : *messages) bodies.push_back(m.text());
    return bodies;
  }
  static CallInfo call(CallMode mode, std::string id = "c1") {
    return {.call_id = std::move(id), .channel_id = kChat, .title = "Ana", .room_id = "", .mode = mode};
  }

  // The expected times are taken before the call ends and compared exactly, which needs a clock
  // that does not run on by itself.
  veltra::testing::VirtualClock clock_;
  std::vector<EndRequest> sent_;
};

TEST_F(AppendCallLog, EachStateAndOutcomeClosesTheLineAndTellsTheService) {
  const std::int64_t now = models::now_unix_ms();
  // One row: the state and outcome going in, the line before and after, and the request expected.
  // A row without seconds expects a request that carries no length, which is the case for calls
  // that never connected.
  struct Case {
    const char* name;
    CallState state;
    CallOutcome outcome;
    const char* pending;
    const char* closed;
    const char* reason;  // empty: no end request
    std::optional<std::uint64_t> seconds = std::nullopt;
    CallSpan span = {};
  };
  // The lengths are whole seconds, cut and not rounded: 3,725,400 ms gives 3725, shown as 62:05.
  // The lost peer connected 26,000 ms ago and its media stopped 17,000 ms ago, so 9 seconds count.
  // The time limit and already ended rows close their lines like the others yet expect no request.
  const std::vector<Case> cases = {
      {"connected an hour", Active{call(CallMode::Voice1on1), now - 3'725'400}, out(Kind::HungUp),
       "[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:ended:3725] Call \u00B7 62:05", "hangup",
       3725},
      {"clock stepped back", Active{call(CallMode::Video1on1), now + 5'000}, out(Kind::RemoteHungUp),
       "[app-call:c1:video_1on1] Calling…", "[app-call:c1:video_1on1:ended:0] Call \u00B7 00:00", "hangup",
       0},
      // A lost peer's call counts up to the loss, here and in what the service is told.
      {"lost at 9 s", Active{call(CallMode::Video1on1), now - 26'000}, CallOutcome::failed("lost"),
       "[app-call:c1:video_1on1] Calling…", "[app-call:c1:video_1on1:ended:9] Call \u00B7 00:09", "failed", 9,
       CallSpan{.media_ended_at_ms = now - 17'000}},
      // Answered, yet nothing ever came through: no length to log.
      {"no media", Active{call(CallMode::Voice1on1), now - 15'000}, CallOutcome::failed("nothing"),
       "[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:ended:0] Call ended", "failed", 0,
       CallSpan{.carried_media = false}},
      {"callee busy", Outgoing{call(CallMode::Voice1on1)}, CallOutcome{Kind::Busy, "Ana"},
       "[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:ended:0] Call ended", "declined"},
      {"declined ringing", Incoming{call(CallMode::Voice1on1)}, out(Kind::Declined),
       "[app-call:c1:voice_1on1] Incoming", "[app-call:c1:voice_1on1:ended:0] Call ended", "declined"},
      {"unanswered voice", Outgoing{call(CallMode::Voice1on1)}, out(Kind::HungUp),
       "[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:missed] Missed call", "no_answer"},
      {"unanswered video", Outgoing{call(CallMode::Video1on1)}, out(Kind::RemoteHungUp),
       "[app-call:c1:video_1on1] Calling…", "[app-call:c1:video_1on1:missed] Missed video call", "no_answer"},
      {"failed", Outgoing{call(CallMode::Voice1on1)}, CallOutcome::failed("offer missing sdp"),
       "[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:missed] Missed call", "failed"},
      {"time limit", Active{call(CallMode::Voice1on1), now - 7'200'000}, out(Kind::TimeLimit),
       "[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:ended:7200] Call \u00B7 120:00", ""},
      {"missed here", Incoming{call(CallMode::Video1on1)}, out(Kind::Missed),
       "[app-call:c1:video_1on1] Incoming", "[app-call:c1:video_1on1:missed] Missed video call", "no_answer"},
      {"already ended", Outgoing{call(CallMode::Voice1on1)}, CallOutcome::already_ended("over"),
       "[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:missed] Missed call", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one test, so each starts from a fresh account and an empty request list by
    // running the fixture's own setup again.
    SetUp();
    // The plain message stands beside the call line to show that ordinary text comes through the
    // rewriting unchanged.
    cache({c.pending, "hello"});
    CALL_STATE.set(c.state);
    // Set beforehand, so that finding it false afterwards proves the end cleared it.
    CALL_MINIMIZED.set(true);
    append_call_log_message(c.outcome, c.span);
    EXPECT_EQ(cached(), (std::vector<std::string>{c.closed, "hello"}));
    const std::vector<EndRequest> expected = std::string_view(c.reason).empty()
                                                 ? std::vector<EndRequest>{}
                                                 : std::vector<EndRequest>{{"c1", c.reason, c.seconds}};
    EXPECT_EQ(sent_, expected);
    EXPECT_EQ(ENDED_CALL_IDS.peek(), CallIdSet{"c1"});
    // Taken from the row, as CALL_STATE has moved on to Ended by now. Every row starts in a live
    // call, so there is a call to read the mode from.
    const CallInfo* info = live_call_info(c.state);
    EXPECT_EQ(CALL_STATE.peek(), CallState(call_states::Ended{c.outcome, now, info->mode}));
    EXPECT_FALSE(CALL_MINIMIZED.peek());
    TearDown();
  }
}

TEST_F(AppendCallLog, EveryPendingLineOfTheCallClosesAndOthersStay) {
  // Three lines change or stay by their marker alone: the two pending c1 lines close whatever text
  // follows, the c2 line is another call's. The line already missed stays as it is, and so does
  // the last one, whose leading space keeps it from being read as a call record.
  cache({"[app-call:c1:voice_1on1] Calling…", "[app-call:c1:voice_1on1:missed] Missed call",
         "[app-call:c2:voice_1on1] Calling…", "[app-call:c1:voice_1on1] again",
         " [app-call:c1:voice_1on1] x"});
  CALL_STATE.set(Outgoing{call(CallMode::Voice1on1)});
  const std::uint64_t tick = signal_queue::REFRESH_TICK.peek();
  append_call_log_message(out(Kind::HungUp));
  EXPECT_EQ(cached(), (std::vector<std::string>{
                          "[app-call:c1:voice_1on1:missed] Missed call",
                          "[app-call:c1:voice_1on1:missed] Missed call", "[app-call:c2:voice_1on1] Calling…",
                          "[app-call:c1:voice_1on1:missed] Missed call", " [app-call:c1:voice_1on1] x"}));
  EXPECT_EQ(signal_queue::REFRESH_TICK.peek(), tick + 1) << "one bump for the whole list";

  // Nothing left to change: no save and no bump.
  CALL_STATE.set(Outgoing{call(CallMode::Voice1on1)});
  // The call's lines were closed by the first end, so none is pending and the list is not written
  // again.
  append_call_log_message(out(Kind::HungUp));
  EXPECT_EQ(signal_queue::REFRESH_TICK.peek(), tick + 1);
}

TEST_F(AppendCallLog, AnUncachedChatStillGetsTheRequestAndTheEndedState) {
  CALL_STATE.set(Active{call(CallMode::Video1on1), models::now_unix_ms() - 1'000});
  append_call_log_message(out(Kind::HungUp));
  // Ending the call must not create a list for a chat that had none.
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat), std::nullopt);
  // Connected 1,000 ms ago, hence 1 second; the request does not depend on the cached list.
  EXPECT_EQ(sent_, (std::vector<EndRequest>{{"c1", "hangup", 1}}));
  EXPECT_TRUE(ENDED_CALL_IDS.peek().contains("c1"));
  EXPECT_TRUE(std::holds_alternative<call_states::Ended>(CALL_STATE.peek()));
}

TEST_F(AppendCallLog, IdleAndGroupCallsOnlyMoveTheState) {
  const std::int64_t now = models::now_unix_ms();
  // The state is still the reset one, with no call in it, so the mode falls back to Voice1on1 and
  // there is nobody to report.
  append_call_log_message(CallOutcome::failed("network: refused"));
  EXPECT_EQ(CALL_STATE.peek(),
            CallState(call_states::Ended{CallOutcome::failed("network: refused"), now, CallMode::Voice1on1}));
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(ENDED_CALL_IDS.peek().empty());

  cache({"[app-call:g1:video_group] Group call"});
  remember_group_call(kChat, "g1");
  CALL_STATE.set(Active{call(CallMode::VideoGroup, "g1"), now - 60'000});
  // A group call goes on without this client, so its line stays pending and its id must not be
  // marked ended.
  append_call_log_message(out(Kind::HungUp));
  EXPECT_EQ(cached(), (std::vector<std::string>{"[app-call:g1:video_group] Group call"}));
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(ENDED_CALL_IDS.peek().empty());
  EXPECT_EQ(std::get<call_states::Ended>(CALL_STATE.peek()).mode, CallMode::VideoGroup);
}

TEST_F(AppendCallLog, ACallAnsweredBusyClosesItsLineAndLeavesTheLiveCall) {
  cache({"[app-call:c2:video_1on1] Calling…", "[app-call:c1:voice_1on1] Calling…"});
  const CallState live = Active{call(CallMode::Voice1on1), models::now_unix_ms() - 5'000};
  CALL_STATE.set(live);
  // The word video in the closed line can only come from the cached marker, as this call is given
  // just the two ids.
  close_missed_call_line("c2", kChat);
  EXPECT_EQ(cached(), (std::vector<std::string>{"[app-call:c2:video_1on1:missed] Missed video call",
                                                "[app-call:c1:voice_1on1] Calling…"}));
  EXPECT_EQ(ENDED_CALL_IDS.peek(), CallIdSet{"c2"});
  // The other call is still running, with its start time and its own pending line unchanged.
  EXPECT_EQ(CALL_STATE.peek(), live);
  EXPECT_TRUE(sent_.empty()) << "the caller tells the service";
}

TEST_F(AppendCallLog, WithoutAnInstalledRequestTheEndIsOnlyLogged) {
  install_call_log_hooks({});
  // Attached before the call ends, since it is the warning written during the end that is wanted.
  veltra::testing::LogCapture log(veltra::log::logger("calls"));
  CALL_STATE.set(Outgoing{call(CallMode::Voice1on1)});
  append_call_log_message(out(Kind::HungUp));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("c1"), std::string::npos);
  EXPECT_TRUE(std::holds_alternative<call_states::Ended>(CALL_STATE.peek()));
}

TEST(CallRegistries, MarkingRememberingAndForgetting) {
  veltra::reset_all_global_signals();
  // Reads both registries together, so a check also catches a change in the one that was not meant
  // to move.
  const auto snapshot = [&] { return std::pair(ENDED_CALL_IDS.peek(), ACTIVE_GROUP_CALLS.peek()); };

  mark_calls_ended({});
  EXPECT_EQ(snapshot(), (std::pair(CallIdSet{}, GroupCallMap{})));

  remember_group_call("g:1", "a");
  remember_group_call("g:2", "b");
  remember_group_call("g:1", "a2");  // a newer call replaces the old
  EXPECT_EQ(ACTIVE_GROUP_CALLS.peek(), (GroupCallMap{{"g:1", "a2"}, {"g:2", "b"}}));

  // The open call is found by its call id and dropped from the map, while x, which no chat has
  // open, is still recorded as ended.
  mark_calls_ended({"a2", "x"});
  EXPECT_EQ(snapshot(), (std::pair(CallIdSet{"a2", "x"}, GroupCallMap{{"g:2", "b"}})));
  remember_group_call("g:1", "a2");  // ended: refused
  // An empty call id is refused too, so g:3 gets no entry.
  remember_group_call("g:3", "");
  EXPECT_EQ(ACTIVE_GROUP_CALLS.peek(), (GroupCallMap{{"g:2", "b"}}));

  // Forgetting a chat without an open call does nothing.
  forget_group_call("g:9");
  forget_group_call("g:2");
  EXPECT_TRUE(ACTIVE_GROUP_CALLS.peek().empty());
  veltra::reset_all_global_signals();
}

TEST(CallLineTexts, DurationsAndReasons) {
  EXPECT_EQ(call_duration_text(0), "00:00");
  EXPECT_EQ(call_duration_text(75), "01:15");
  EXPECT_EQ(call_duration_text(3725), "62:05");
  // Two digits are the least width, not the most: 6,000,000 / 60 is 100,000 minutes, written out
  // in full.
  EXPECT_EQ(call_duration_text(6'000'000), "100000:00");
}

}  // namespace
}  // namespace tavik::calls
