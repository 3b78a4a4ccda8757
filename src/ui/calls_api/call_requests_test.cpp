#include "src/ui/calls_api/call_requests.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::calls_api {
namespace {

using nlohmann::json;

constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
// The notice names the caller's own account, so this id has to match the account that the fixture
// signs in.
constexpr const char* kBanned = "Your account tavikaccountid7 has been banned permanently.";

class CallRequests : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // The tests expect their first started call to be `call1`, so no calls may carry over from an
    // earlier test.
    stand_in().put_state("calls", {{"reset", true}});
  }
  // Queues a fault for one request on the path, so each expected refusal needs its own call here.
  static void refuse(const char* path, int status, const std::string& body) {
    stand_in().add_fault(
        {{"service", "chat_api"}, {"path", path}, {"status", status}, {"body", body}, {"count", 1}});
  }
  static std::string start_error() {
    auto started = run(request_start_call(kDm, calls::CallMode::Voice1on1));
    // The marker turns an unexpected success into a readable mismatch, without touching `error()`
    // on a result that holds a value.
    return started ? "<started>" : started.error();
  }
  static std::string fallback_error() {
    auto moved = run(request_fallback_to_relay("call1"));
    return moved ? "<moved>" : moved.error();
  }
  static JoinOutcome join_outcome(const char* call_id = "call1") {
    auto joined = run(request_join_call(call_id));
    // The streamed operand is evaluated only when the check fails, so `error()` is not read on
    // success. The default outcome returned below then merely lets the test run on.
    EXPECT_TRUE(joined) << joined.error();
    return joined ? *joined : JoinOutcome{};
  }
};

TEST_F(CallRequests, StartSendsTheKindAndReadsBothModes) {
  auto direct = run(request_start_call(kDm, calls::CallMode::Video1on1));
  ASSERT_TRUE(direct) << direct.error();
  EXPECT_EQ(*direct, StartCallResp(P2pStart{"call1", {}}));
  const auto sent = stand_in().requests("chat_api", "/v1/calls/start");
  ASSERT_EQ(sent.size(), 1u);
  // Compared as parsed JSON, so the order of members in the sent text does not matter.
  EXPECT_EQ(json::parse(sent[0].at("body_text").get<std::string>()),
            (json{{"channel_id", kDm}, {"kind", "video_1on1"}}));

  // The server is given without a credential, so the expected record below holds nullopt there and
  // "u" as the username.
  stand_in().put_state("calls",
                       {{"ice_servers", {{{"urls", {"stun:stun.example:3478"}}, {"username", "u"}}}}});
  auto relay = run(request_start_call("g1:c1", calls::CallMode::VoiceGroup));
  ASSERT_TRUE(relay) << relay.error();
  EXPECT_EQ(*relay, StartCallResp(
                        SfuStart{"call2", {{{"stun:stun.example:3478"}, "u", std::nullopt}}, "room-call2"}));
}

// Sends each refusal to both a start and a fallback, because the same body may read differently
// for the two: `group_locked` has its own sentence only for the start, `call_ended` only for the
// fallback.
TEST_F(CallRequests, RefusalsReadInOrder) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string start;
    std::string fallback;
  };
  // The last two rows use status 200 to reach the parse errors. In "no mode" the body has a call
  // id and servers, so the start stops at `mode`, while the fallback needs no mode and stops at
  // `sfu_room`.
  const std::vector<Case> cases = {
      {"moderated", 403, R"({"error":"moderated","permanent":true})", kBanned, kBanned},
      {"moderated, not banned", 403, R"({"error":"moderated","is_banned":false})",
       "Your account tavikaccountid7 has been restricted. You can\u2019t send or receive messages or "
       "brainrots, "
       "react, call, or interact with anyone \u2014 you can still view your chat list and profiles.",
       "Your account tavikaccountid7 has been restricted. You can\u2019t send or receive messages or "
       "brainrots, "
       "react, call, or interact with anyone \u2014 you can still view your chat list and profiles."},
      {"group locked", 403, R"({"error":"group_locked"})", "This group has been locked.",
       R"(gateway 403: {"error":"group_locked"})"},
      {"call ended", 403, R"({"error":"call_ended","reason":"expired"})",
       R"(gateway 403: {"error":"call_ended","reason":"expired"})",
       "This call has ended \u2014 it reached the 2-hour limit. Start a new call to keep talking."},
      {"plain", 500, "oops", "gateway 500: oops", "gateway 500: oops"},
      {"unparsable 2xx", 200, "{", "parse: ", "parse: "},
      {"no mode", 200, R"({"call_id":"c","ice_servers":[]})", "parse: missing field `mode`",
       "parse: missing field `sfu_room`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    refuse("/v1/calls/start", c.status, c.body);
    refuse("/v1/calls/fallback_sfu", c.status, c.body);
    // Compares only the beginning, since what follows "parse: " for broken JSON is the parser's
    // own wording.
    EXPECT_TRUE(start_error().starts_with(c.start)) << start_error();
    const std::string moved = fallback_error();
    EXPECT_TRUE(moved.starts_with(c.fallback)) << moved;
  }
}

TEST_F(CallRequests, AJoinReadsAFullRoomAndAnEndedCall) {
  // Covers a count that is no number, no brackets at all and an empty cap, which all give the
  // default 16 and 16. In the last body the first bracket pair wins, so 4 and 5 are read and 6 and
  // 7 ignored.
  for (const auto& [body, full] :
       std::vector<std::pair<std::string, calls::RoomFull>>{{"room full (3/8)", {3, 8}},
                                                            {"room full (x/8)", {16, 16}},
                                                            {"room full", {16, 16}},
                                                            {"(3/)", {16, 16}},
                                                            {"a (4/5) b (6/7)", {4, 5}}}) {
    refuse("/v1/calls/join", 409, body);
    EXPECT_EQ(join_outcome(), JoinOutcome(full)) << body;
  }
  // The stand-in's own cap.
  ASSERT_TRUE(run(request_start_call("g1:c1", calls::CallMode::VideoGroup)));
  // Limits `call1` to one seat and marks two other calls as ended, one with a reason and one with
  // a null reason.
  stand_in().put_state("calls",
                       {{"caps", {{"call1", 1}}}, {"ended", {{"gone", "all_left"}, {"gone2", nullptr}}}});
  sign_in("token-of-a-second-member");  // the caller holds the one seat
  EXPECT_EQ(join_outcome(), JoinOutcome(calls::RoomFull{1, 1}));
  EXPECT_EQ(join_outcome("gone"),
            JoinOutcome(CallAlreadyEnded{"This call has already ended \u2014 everyone left."}));
  // A null reason is no string, so the general sentence is expected.
  EXPECT_EQ(join_outcome("gone2"), JoinOutcome(CallAlreadyEnded{"This call has already ended."}));

  // With the cap raised, the same member who was just turned away gets in, which shows that the
  // cap alone caused the refusal.
  stand_in().put_state("calls", {{"caps", {{"call1", 16}}}});
  EXPECT_EQ(join_outcome(), JoinOutcome(JoinResp{"call1", "room-call1", {}}));
  // A refusal that is neither a full room nor an ended call comes back as error text, not as a
  // join outcome.
  refuse("/v1/calls/join", 403, R"({"error":"group_locked"})");
  auto locked = run(request_join_call("call1"));
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error(), "This group has been locked.");
}

TEST_F(CallRequests, AnswersKeepOnlyWhatTheyNeed) {
  // Unknown members and a null `expires_at` must not fail the read.
  EXPECT_EQ(parse_start_answer(
                R"({"mode":"sfu","call_id":"c","ice_servers":[],"sfu_session":"r","expires_at":null,"x":1})"),
            StartCallResp(SfuStart{"c", {}, "r"}));
  // In order: no room for a relay call, no call id, no servers, an unknown mode, a server without
  // `urls`, a repeated `call_id`, and a body that is no object. The repeated member has to be
  // caught by the strict parse, as the field readers see just one value per key.
  for (const char* body :
       {R"({"mode":"sfu","call_id":"c","ice_servers":[]})", R"({"mode":"p2p","ice_servers":[]})",
        R"({"mode":"p2p","call_id":"c"})", R"({"mode":"mesh","call_id":"c","ice_servers":[]})",
        R"({"mode":"p2p","call_id":"c","ice_servers":[{"username":"u"}]})",
        R"({"mode":"p2p","call_id":"c","call_id":"d","ice_servers":[]})", R"([])"})
    EXPECT_FALSE(parse_start_answer(body)) << body;
  EXPECT_FALSE(parse_room_answer(R"({"call_id":"c","ice_servers":[]})"));
}

TEST_F(CallRequests, SignedOutNothingIsSent) {
  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(start_error(), "Sign in required.");
  EXPECT_EQ(fallback_error(), "Sign in required.");
  auto joined = run(request_join_call("call1"));
  ASSERT_FALSE(joined);
  EXPECT_EQ(joined.error(), "Sign in required.");
  // A best-effort post returns nothing to check, so the empty request list at the end is the proof
  // for it.
  run(post_call_end("call1", "hangup"));
  local_store::testing::sign_in_as("tavikaccountid7", "");
  run(post_call_answer("call1"));
  EXPECT_TRUE(stand_in().requests("chat_api").empty()) << stand_in().requests("chat_api").dump();
}

TEST_F(CallRequests, BestEffortRequestsAreSentOnceAndAFailureOnlyWarns) {
  run(post_call_answer("call1"));
  run(post_call_end("call1", "no_answer"));
  // Full equality also proves that `duration_secs` is absent when no duration is passed.
  EXPECT_EQ(
      json::parse(stand_in().requests("chat_api", "/v1/calls/end")[0].at("body_text").get<std::string>()),
      (json{{"call_id", "call1"}, {"reason", "no_answer"}}));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/calls/answer").size(), 1u);

  // Capturing starts after the two successful posts, so only the failing ones below can add lines.
  veltra::testing::LogCapture log(veltra::log::logger("calls"));
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/calls/end"}, {"action", "close"}});
  run(post_call_end("call1", "hangup"));
  refuse("/v1/calls/answer", 500, "down");
  run(post_call_answer("call1"));  // a refusal is not a transport failure: ignored
  // Two posts failed but one line is expected: the closed connection warns, the 500 does not.
  ASSERT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_TRUE(log.lines()[0].starts_with(
      "warning POST /calls/end failed (best-effort \u2014 server sweep is the backstop): "))
      << log.lines()[0];
  // A write without an idempotency key is not sent again after its
  // connection closed, by the HTTPS client or by the call's own request.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/calls/end").size(), 2u) << "the closed end went out once";
}

TEST_F(CallRequests, AHangIsANetworkFailure) {
  veltra::testing::VirtualClock clock;
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/calls/start"}, {"action", "hang"}});
  // Declared before the scope, and so destroyed after it, because the spawned task writes to it by
  // reference.
  std::optional<std::expected<StartCallResp, std::string>> result;
  veltra::TaskScope scope;
  scope.spawn(
      [&]() -> veltra::Task<void> { result = co_await request_start_call(kDm, calls::CallMode::Voice1on1); });
  // The request must have reached the service before the clock moves; otherwise the jump could
  // pass before there is a hanging request to time out.
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return stand_in().requests("chat_api", "/v1/calls/start").size() == 1; },
      std::chrono::seconds(20)));
  veltra::testing::run_until_idle();
  clock.advance(15'000);
  // The task must have finished by now: the virtual jump alone has to end the hang, with no real
  // waiting.
  ASSERT_TRUE(result);
  ASSERT_FALSE(*result);
  EXPECT_TRUE(result->error().starts_with("network: ")) << result->error();
}

}  // namespace
}  // namespace tavik::calls_api
