#include "src/ui/chat_messages_api/request_pipeline.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "client_store/store_map.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using tavik::testing::StandIn;

using Pipeline = StandInTest;

// Addresses the chat API with no extra headers and no body, so whatever else shows up in the
// recorded request was added by the pipeline.
ApiCall get_call(const std::string& path) {
  return ApiCall{HttpMethod::Get, api_url(path), {}, std::nullopt};
}

// Leaves a test with only the outcome: an empty value for success or the ApiError. Sending with
// ObserveSend::Yes also lets the outcome count for the recovery hook.
veltra::Task<std::expected<void, ApiError>> fetch(std::string path) {
  return send_for_status(get_call(path), ObserveSend::Yes);
}

// One error covers a garbled protobuf record and unusable JSON alike, so callers cannot tell the
// two formats apart by the error.
const ApiError kMalformed = ApiError::of(ApiError::Kind::MalformedResponse);

// Sends one request through each typed helper, two through the settings one, because each builds
// its call separately and could miss the shared headers on its own.
TEST_F(Pipeline, EveryRequestCarriesThePlatformHeadersAndTheBearer) {
  stand_in().put_state("member-roles/g1/tavikaccountid7", {{"roles", {"admin", "mod"}}});
  // The map keys are text here because JSON object keys must be; the decoded record has them as
  // integers, so "3": 2 is read back as counts().at(3) == 2.
  stand_in().put_state("inventories/tavikaccountid9",
                       {{"counts", {{"3", 2}}}, {"golden_counts", {{"5", 1}}}});
  stand_in().put_state("channels/c1", {{"group_id", "g1"}, {"name", "general"}, {"display_order", 1}});

  EXPECT_TRUE(run(account_setting_post("/v1/me/allow-email-search", true)));
  EXPECT_TRUE(run(account_setting_post("/v1/me/allow-username-search", false)));
  EXPECT_TRUE(run(post_json(format_path("/v1/me/friend-tags/{}", {"tavikaccountid9"}).value(),
                            json{{"tags", {"close friends"}}})));
  EXPECT_EQ(run(get_json("/v1/groups/g1/members/tavikaccountid7/roles")),
            (json{{"roles", {"admin", "mod"}}}));
  auto inventory = run(get_brainrot_inventory("/v1/users/tavikaccountid9/brainrots"));
  ASSERT_TRUE(inventory);
  EXPECT_EQ(inventory->counts().at(3), 2);
  EXPECT_EQ(inventory->golden_counts().at(5), 1);
  // Only the name is set. The answer must still hold the seeded display_order 1, which shows that
  // an unset field is left out of the patch and not sent as a zero.
  wire::ChannelRecord rename;
  rename.set_name("news");
  auto channel = run(patch_protobuf("/v1/channels/c1", rename));
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name(), "news");
  EXPECT_EQ(channel->display_order(), 1);

  // Recorded in sending order, which the indices below rely on: 0 and 1 are the settings, 2 the
  // tags, 3 the roles, 4 the inventory and 5 the patch. A call added above shifts them.
  const json recorded = stand_in().requests("chat_api");
  ASSERT_EQ(recorded.size(), 6u);
  for (const json& request : recorded) {
    // Names the failing request in the loop, since the six share the same expectations.
    const std::string what =
        request.at("method").get<std::string>() + " " + request.at("path").get<std::string>();
    EXPECT_EQ(StandIn::header(request, "x-app-device"), std::string(32, '0')) << what;
    EXPECT_EQ(StandIn::header(request, "x-app-platform"), "macOS") << what;
    EXPECT_EQ(StandIn::header(request, "authorization"), std::string("Bearer ") + kToken) << what;
  }
  EXPECT_EQ(StandIn::header(recorded[0], "content-type"), "application/x-protobuf");
  EXPECT_EQ(recorded[0].at("body_base64"), "CAE=");  // field 1 = true
  EXPECT_EQ(recorded[1].at("body_base64"), "") << "false is not written";
  EXPECT_EQ(StandIn::header(recorded[2], "content-type"), "application/json");
  // Compared as parsed values, so spacing in the written JSON does not matter.
  EXPECT_EQ(json::parse(recorded[2].at("body_text").get<std::string>()), (json{{"tags", {"close friends"}}}));
  EXPECT_EQ(recorded[5].at("method"), "PATCH");
}

// Three different store states must all count as signed out: no session at all, a session whose
// token is empty, and a valid session beside a sign-out stamp.
TEST_F(Pipeline, NoSessionMeansNoRequestAndSignedOut) {
  struct Case {
    const char* what;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*arrange)();
  } cases[] = {
      {"no session", [] { app_client_store::testing::reset_store(); }},
      {"empty access token", [] { sign_in(""); }},
      {"signed-out stamp",
       [] { local_store::put_string_value(local_store::kSignedOutAtKey, "1767225600000"); }},
  };
  for (const Case& c : cases) {
    // Each case starts from a working session without a stamp, so only its own arrange step can
    // cause the refusal and the cases may stand in any order.
    sign_in(kToken);
    app_client_store::remove_value(local_store::kSignedOutAtKey);
    c.arrange();
    auto answer = run(fetch("/v1/brainrots/inventory"));
    ASSERT_FALSE(answer) << c.what;
    EXPECT_EQ(answer.error(), ApiError::of(ApiError::Kind::SignedOut)) << c.what;
    // The JSON and settings helpers are tried too, so that the session check is shown to hold for
    // reads and writes alike.
    EXPECT_FALSE(run(get_json("/v1/brainrots/inventory"))) << c.what;
    EXPECT_FALSE(run(account_setting_post("/v1/me/allow-email-search", true))) << c.what;
  }
  // Checked once after the loop, so it covers all nine calls: three in each of three cases.
  EXPECT_TRUE(stand_in().requests().empty());
}

// Only a 400 hands its body text to the caller. 401, 403 and 404 have kinds of their own, and the
// remaining statuses keep just the number: the 503 becomes other(503) and its "busy" is dropped.
// The 403 body here names no ban, so the response gate lets it through unchanged.
TEST_F(Pipeline, RefusalsAreTriagedByStatus) {
  struct Case {
    int status;
    std::string body;
    ApiError error;
  } cases[] = {
      {400, "name too long", ApiError::bad_request("name too long")},
      {401, "", ApiError::of(ApiError::Kind::Unauthorized)},
      {403, R"({"error":"forbidden"})", ApiError::of(ApiError::Kind::Forbidden)},
      {404, "", ApiError::of(ApiError::Kind::NotFound)},
      {409, "", ApiError::other(409)},
      {503, "busy", ApiError::other(503)},
  };
  for (const Case& c : cases) {
    // Every case uses the same path, so count 1 uses the fault up before the next one is added.
    stand_in().add_fault({{"path", "/v1/refused"}, {"status", c.status}, {"body", c.body}, {"count", 1}});
    auto answer = run(fetch("/v1/refused"));
    ASSERT_FALSE(answer) << c.status;
    EXPECT_EQ(answer.error(), c.error) << c.status;
  }
  // Only an "account_banned" answer ends the session, so after a 401 it is still stored.
  EXPECT_TRUE(app_client_store::get_value<models::AccountSession>()) << "a 401 leaves the session alone";
}

// The caller sees a failure both times, but the two 403 bodies leave different state behind.
// "moderated" must come first: it keeps the session, while "account_banned" ends it and would stop
// any request after it.
TEST_F(Pipeline, ForbiddenAnswersPassTheGateBeforeTheCaller) {
  stand_in().add_fault({{"path", "/v1/brainrots/inventory"},
                        {"status", 403},
                        {"body", {{"error", "moderated"}, {"is_banned", false}}},
                        {"count", 1}});
  EXPECT_FALSE(run(get_brainrot_inventory("/v1/brainrots/inventory")));
  ASSERT_TRUE(ui_flags::MODERATION_STATE.peek());
  // An explicit is_banned of false records a restriction; without that member the gate assumes a
  // ban.
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek()->banned);
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());

  stand_in().add_fault({{"path", "/v1/groups/g1/disband"},
                        {"status", 403},
                        {"body", {{"error", "account_banned"}, {"message", "Banned."}}},
                        {"count", 1}});
  EXPECT_FALSE(run(post_json("/v1/groups/g1/disband", json::object())));
  // The body has no appeal_token, so the notice holds the message and an empty optional.
  EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek(), (ui_flags::BannedAccountNotice{"Banned.", std::nullopt}));
  EXPECT_TRUE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());

  // The session ended here: the next request is not sent.
  EXPECT_FALSE(run(get_json("/v1/groups/g1/members/m/roles")));
  // The two faulted calls arrived. The third stopped at the missing session, although its path has
  // no fault.
  EXPECT_EQ(stand_in().requests().size(), 2u);
}

// A failure arms the hook and the next success fires it once, then it needs a new failure. The
// counter goes 0 after a success, 0 after a lost request, 1 after the next success and still 1
// after another.
TEST_F(Pipeline, RecoveryHookRunsOnceAfterAFailure) {
  int runs = 0;
  // The hook captures a local counter by reference, so it must not be called after this test
  // returns.
  set_send_recovery_hook([&] { ++runs; });
  const std::string path = "/v1/groups/g1/members/m/roles";
  // curl sends a request once more on a fresh connection when a reused one
  // dies before any answer, so these faults hold for every attempt.
  stand_in().add_fault({{"path", "/v1/groups/g1/members/lost/roles"}, {"action", "close"}});
  stand_in().add_fault({{"path", "/v1/groups/g1/members/failing/roles"}, {"status", 500}});
  stand_in().add_fault({{"path", "/v1/channels/lost"}, {"action", "close"}});

  EXPECT_TRUE(run(get_json(path)));
  EXPECT_EQ(runs, 0) << "successes alone recover nothing";
  EXPECT_FALSE(run(get_json("/v1/groups/g1/members/lost/roles")));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(run(get_json(path)));
  EXPECT_TRUE(run(get_json(path)));
  EXPECT_EQ(runs, 1);

  // A 500 arms the hook as a lost connection does, and the success that fires it may come from
  // another helper and path.
  EXPECT_FALSE(run(get_json("/v1/groups/g1/members/failing/roles")));
  EXPECT_TRUE(run(account_setting_post("/v1/me/allow-email-search", true)));
  EXPECT_EQ(runs, 2);

  // The channel update does not report to the observer.
  EXPECT_FALSE(run(patch_protobuf("/v1/channels/lost", wire::ChannelRecord())));
  // Had the failed channel update been observed, this success would have raised the count to 3.
  EXPECT_TRUE(run(get_json(path)));
  EXPECT_EQ(runs, 2);
}

TEST_F(Pipeline, HostileTargetsAreRefusedBeforeSending) {
  // A value filled into a path must stay one segment; one that would climb out of it yields no
  // path at all.
  EXPECT_FALSE(format_path("/v1/users/{}/brainrots", {"../../v1/me/state"}));

  // Each URL breaks one rule: plain dot segments, the same dots percent-encoded, a fragment, a
  // line break that would start a new header, a foreign host, plain http, and the right host
  // placed before an "@", where URL syntax reads it as user info and the real host follows.
  for (const std::string& url :
       {api_url("/v1/users/../admin"), api_url("/v1/users/%2E%2E/admin"), api_url("/v1/me#x"),
        api_url("/v1/me\r\nx-injected: 1"), std::string("https://evil.test/v1/me"),
        "http://" + stand_in().chat_api_host() + "/v1/me",
        "https://" + stand_in().chat_api_host() + "@evil.test/v1/me"}) {
    auto answer = run(send_authorized(ApiCall{HttpMethod::Get, url, {}, std::nullopt}, ObserveSend::Yes));
    ASSERT_FALSE(answer) << url;
    // The dedicated error, not Network, shows that the URL check refused the call and no
    // connection was tried.
    EXPECT_EQ(answer.error(), refused_path_error()) << url;
  }
  EXPECT_TRUE(stand_in().requests().empty());
}

TEST_F(Pipeline, RedirectsStayOnHttpsAndDropTheBearerOffHost) {
  const std::string port = stand_in().chat_api_host().substr(stand_in().chat_api_host().find(':') + 1);
  struct Case {
    std::string location;
    bool followed;
    // What the landing request must carry; it is not looked at when the redirect is not followed.
    std::string authorization;
  } cases[] = {
      {"https://127.0.0.1:" + port + "/v1/landing", true, std::string("Bearer ") + kToken},
      {"https://localhost:" + port + "/v1/landing", true, ""},
      {"http://127.0.0.1:" + port + "/v1/landing", false, ""},
  };
  for (const Case& c : cases) {
    // These faults have no count and would outlast their case, and landed must hold only the
    // requests of this one.
    stand_in().reset();
    stand_in().add_fault({{"path", "/v1/moved"}, {"status", 302}, {"headers", {{"Location", c.location}}}});
    stand_in().add_fault({{"path", "/v1/landing"}, {"status", 200}, {"body", "{}"}});
    auto answer = run(fetch("/v1/moved"));
    const json landed = stand_in().requests("chat_api", "/v1/landing");
    EXPECT_EQ(answer.has_value(), c.followed) << c.location;
    ASSERT_EQ(landed.size(), c.followed ? 1u : 0u) << c.location;
    if (!c.followed) {
      // A refused downgrade to http reaches the caller as a transport error, not as the 302
      // status.
      EXPECT_EQ(answer.error(), ApiError::of(ApiError::Kind::Network));
      continue;
    }
    EXPECT_EQ(StandIn::header(landed[0], "authorization"), c.authorization) << c.location;
    // Only the bearer is dropped off host; the platform headers travel along.
    EXPECT_EQ(StandIn::header(landed[0], "x-app-platform"), "macOS") << c.location;
  }
}

TEST_F(Pipeline, OnlyReadsAreSentOnceMoreWhenAPooledConnectionDiesUnanswered) {
  // Without a connection left over from an earlier answer the next call would open a fresh one,
  // and the resend of a dead reused connection would not be tested.
  ASSERT_TRUE(run(get_json("/v1/groups/g1/members/m/roles")));  // a pooled connection
  stand_in().add_fault({{"path", "/v1/groups/g1/disband"}, {"action", "close"}, {"count", 1}});
  // Waits for a second attempt. If the POST were resent it would meet this fault and succeed, so
  // the Network error below proves that it was not.
  stand_in().add_fault({{"path", "/v1/groups/g1/disband"}, {"body", "{}"}, {"count", 1}});
  EXPECT_EQ(run(post_json("/v1/groups/g1/disband", json::object())).error(),
            ApiError::of(ApiError::Kind::Network))
      << "the service may have disbanded it and lost only the answer: the caller asks before acting again";
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/groups/g1/disband").size(), 1u);

  // The closed connection is gone, so another success is needed to leave one for the read to
  // reuse.
  ASSERT_TRUE(run(get_json("/v1/groups/g1/members/m/roles")));
  // Only the first attempt is cut off; the second gets the normal answer.
  stand_in().add_fault({{"path", "/v1/groups/g1/members/m/roles"}, {"action", "close"}, {"count", 1}});
  EXPECT_TRUE(run(get_json("/v1/groups/g1/members/m/roles")))
      << "a read is sent once more on a fresh connection";
}

TEST_F(Pipeline, TransportFailuresAndUndecodableAnswers) {
  stand_in().add_fault({{"path", "/v1/lost"}, {"action", "close"}});
  auto closed = run(fetch("/v1/lost"));
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error(), ApiError::of(ApiError::Kind::Network));

  stand_in().add_fault({{"path", "/v1/users/garbled/brainrots"}, {"body_base64", "/////w=="}});
  EXPECT_EQ(run(get_brainrot_inventory("/v1/users/garbled/brainrots")).error(), kMalformed)
      << "not a protobuf record";
  // The second body is valid to a lenient parser, which would keep one of the two "roles".
  // Repeated keys count as malformed here, so no caller acts on an ambiguous answer.
  for (const char* body : {"roles: none", R"({"roles":[],"roles":["admin"]})"}) {
    stand_in().add_fault({{"path", "/v1/groups/g/members/m/roles"}, {"body", body}, {"count", 1}});
    EXPECT_EQ(run(get_json("/v1/groups/g/members/m/roles")).error(), kMalformed) << body;
  }

  // Without the test CA the stand-in's certificate is not trusted.
  config::ServiceHosts untrusted = stand_in().service_hosts();
  untrusted.test_ca_file.reset();
  use_hosts(untrusted);
  auto refused = run(fetch("/v1/brainrots/inventory"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), ApiError::of(ApiError::Kind::Network));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/brainrots/inventory").empty()) << "it never arrived";
}

// While an inspection runs, a write that forgot its own check is refused
// before anything is sent; reads, the inspector's own requests and the
// lookups still go out.
class PipelineWhileInspecting : public StandInTest {
 protected:
  // The base goes first so that its preparation cannot undo the flags. An engaged optional is
  // enough to mark a running inspection; its contents stay at their defaults.
  void SetUp() override {
    StandInTest::SetUp();
    le_mode::LE_SESSION_ACTIVE.set(true);
    le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  }
  // The flags are global and would otherwise block writes in later tests. They are cleared in
  // reverse order of the set-up, before the base tears down.
  void TearDown() override {
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_mode::LE_INSPECTING.set(std::nullopt);
    StandInTest::TearDown();
  }
};

// The refusal is made locally but looks like a 403 to the caller, so existing handling of
// Forbidden applies.
TEST_F(PipelineWhileInspecting, AWriteIsForbiddenAndNothingIsSent) {
  for (HttpMethod method : {HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch, HttpMethod::Delete}) {
    const auto answer = run(
        send_for_status(ApiCall{method, api_url("/v1/me/allow-email-search"), {}, "x"}, ObserveSend::Yes));
    ASSERT_FALSE(answer) << method_name(method);
    EXPECT_EQ(answer.error().kind, ApiError::Kind::Forbidden) << method_name(method);
  }
  // The block depends neither on the host nor on whether the send is observed: the media service
  // is covered too.
  EXPECT_FALSE(run(send_for_status(ApiCall{HttpMethod::Put, media_base_url() + "/v1/media/upload", {}, "x"},
                                   ObserveSend::No)));
  EXPECT_TRUE(stand_in().requests("").empty());

  // Once the inspection ends, the same write goes out.
  le_mode::exit_le_mode();
  EXPECT_TRUE(run(account_setting_post("/v1/me/allow-email-search", true)));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/allow-email-search").size(), 1u);
}

// The table asks the rule directly; the calls after it go through the real pipeline. Method, host
// and path all count: POST /session passes on the accounts host but not on the chat API, and
// /v1/presence/batch passes as a POST but not as a PUT. /v1/lex/search is refused because the
// exempt prefix ends at the slash after "le".
TEST_F(PipelineWhileInspecting, ReadsLawEnforcementRequestsLookupsAndRenewalPass) {
  struct Case {
    HttpMethod method;
    std::string url;
    bool refused;
  };
  const Case cases[] = {
      {HttpMethod::Get, api_url("/v1/me/state"), false},
      {HttpMethod::Post, api_url("/v1/le/search"), false},
      {HttpMethod::Post, api_url("/v1/le/inspect/start"), false},
      {HttpMethod::Post, api_url("/v1/accounts/by-tavikaccountids"), false},
      {HttpMethod::Post, api_url("/v1/presence/batch"), false},
      {HttpMethod::Post, accounts_url("/session"), false},
      {HttpMethod::Post, api_url("/session"), true},
      {HttpMethod::Put, api_url("/v1/presence/batch"), true},
      {HttpMethod::Put, api_url("/v1/me/state"), true},
      {HttpMethod::Post, api_url("/v1/messages"), true},
      {HttpMethod::Post, api_url("/v1/lex/search"), true},
      {HttpMethod::Post, accounts_url("/v1/appeals"), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_refused_while_inspecting(c.method, c.url), c.refused)
        << method_name(c.method) << " " << c.url;

  EXPECT_TRUE(run(get_json("/v1/groups/g1/members/tavikaccountid7/roles")));
  // The record type is only a convenient body. The result is ignored, since what matters is that
  // the request arrived.
  run(send_for_status(
      protobuf_call(HttpMethod::Post, api_url("/v1/accounts/by-tavikaccountids"), wire::ChannelRecord()),
      ObserveSend::No));
  run(send_for_status(
      json_call(HttpMethod::Post, api_url("/v1/presence/batch"), json{{"slugs", json::array()}}),
      ObserveSend::No));
  run(send_for_status(protobuf_call(HttpMethod::Post, api_url("/v1/le/search"), wire::ChannelRecord()),
                      ObserveSend::No));
  // Exactly one request for each path: none was held back and none was sent twice.
  for (const char* path : {"/v1/groups/g1/members/tavikaccountid7/roles", "/v1/accounts/by-tavikaccountids",
                           "/v1/presence/batch", "/v1/le/search"})
    EXPECT_EQ(stand_in().requests("chat_api", path).size(), 1u) << path;
}

}  // namespace
}  // namespace tavik::api
