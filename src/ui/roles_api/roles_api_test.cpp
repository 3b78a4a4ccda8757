#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/roles_api/member_roles.h"
#include "src/ui/roles_api/member_writes.h"
#include "src/ui/roles_api/proto/name_colors.pb.h"
#include "src/ui/roles_api/role_call.h"
#include "src/ui/roles_api/role_definitions.h"

namespace tavik::roles_api {
namespace {

using Kind = RoleCallError::Kind;
using nlohmann::json;

// Follows each status through all three steps: classification, the final-refusal flag and the
// sentence. 599 sits on the upper edge of the retryable range, and 302 shows that a redirect
// counts as a refusal with its number kept.
TEST(RoleCall, StatusesOutcomesAndTheirSentences) {
  struct Case {
    std::uint16_t status;
    RoleCallError outcome;
    bool final_refusal;
    const char* text;
  } cases[] = {
      {204, RoleCallError::of(Kind::Ok), false, "Saved."},
      {403, RoleCallError::of(Kind::Denied), true,
       "The server refused this change \u2014 your account does not have permission to change roles in this "
       "group."},
      {404, RoleCallError::of(Kind::MissingRole), false,
       "This role does not exist on the server and could not be created."},
      {409, RoleCallError::rejected(409), true, "The server refused this change (HTTP 409)."},
      {502, RoleCallError::of(Kind::Retryable), false, "Couldn't reach the server to save this change."},
      {599, RoleCallError::of(Kind::Retryable), false, "Couldn't reach the server to save this change."},
      {302, RoleCallError::rejected(302), true, "The server refused this change (HTTP 302)."},
  };
  for (const Case& c : cases) {
    const RoleCallError got = role_call_status(c.status);
    // Compares kind and status together, so a 409 reported as Rejected with another number would
    // fail.
    EXPECT_EQ(got, c.outcome) << c.status;
    // The flag is computed as kind & 6 == 2. Denied (2) and Rejected (3) both give 2, while Ok (0)
    // and MissingRole (1) give 0 and Retryable (4) gives 4; renumbering the enum would break this.
    EXPECT_EQ(got.is_final_refusal(), c.final_refusal) << c.status;
    EXPECT_EQ(role_outcome_text(got), c.text) << c.status;
  }
}

// Covers the separators, a two-byte UTF-8 letter, the full set of kept punctuation and some marks
// that other encoders leave alone.
TEST(RoleCall, RoleIdsArePercentEncodedByteByByte) {
  EXPECT_EQ(encode_path_segment("Mod/Ops"), "Mod%2FOps");
  EXPECT_EQ(encode_path_segment("a b"), "a%20b");
  EXPECT_EQ(encode_path_segment("caf\u00e9"), "caf%C3%A9");
  EXPECT_EQ(encode_path_segment("Az09-._~"), "Az09-._~");
  // The percent sign is encoded too, so an id that is already encoded gets encoded again: %2F
  // would become %252F.
  EXPECT_EQ(encode_path_segment("!*'()%"), "%21%2A%27%28%29%25");
}

class RoleDefinitions : public api::StandInTest {
 protected:
  // Both at and parse throw on a missing or malformed body, which fails the test instead of
  // comparing with nothing.
  static json body_of(const json& request) { return json::parse(request.at("body_text").get<std::string>()); }
};

// Sends the same create twice. The request list shows that the second one really went out and was
// not answered locally.
TEST_F(RoleDefinitions, CreateSendsTheRoleAndCountsAnExistingOneAsCreated) {
  EXPECT_EQ(run(create_role("g-create", "Mod / Ops", true, 3)), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(create_role("g-create", "Mod / Ops", true, 3)), RoleCallError::of(Kind::Ok))
      << "already exists";
  const json recorded = stand_in().requests("chat_api", "/v1/groups/g-create/roles");
  // An assert, not an expect, because the lines below index into the list.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("method"), "POST");
  // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // commas inside would split the macro's arguments.
  EXPECT_EQ(body_of(recorded[0]), (json{{"name", "Mod / Ops"},
                                        {"color", ""},
                                        {"powers", json::array()},
                                        {"hoist", true},
                                        {"position", 3}}));
  EXPECT_EQ(tavik::testing::StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
  // The service holds the one role with the hoist and position that were sent, also after the
  // repeated create.
  EXPECT_EQ(stand_in().get_state("roles/g-create"),
            (json{{"Mod / Ops", {{"hoist", true}, {"position", 3}}}}));
}

// Runs create and delete against the same scripted answer. The two agree except on 404, which is
// MissingRole for a create and Ok for a delete. The first case is a 400 without "already exists"
// in its body, so the create hook passes it on; the last closes the connection, so there is no
// status to classify.
TEST_F(RoleDefinitions, RefusalsAreClassified) {
  struct Case {
    json fault;
    RoleCallError create;
    RoleCallError remove;
  } cases[] = {
      {{{"status", 400}, {"body", "name too long"}},
       RoleCallError::rejected(400),
       RoleCallError::rejected(400)},
      {{{"status", 403}, {"body", {{"error", "forbidden"}}}},
       RoleCallError::of(Kind::Denied),
       RoleCallError::of(Kind::Denied)},
      {{{"status", 404}}, RoleCallError::of(Kind::MissingRole), RoleCallError::of(Kind::Ok)},  // gone already
      {{{"status", 503}}, RoleCallError::of(Kind::Retryable), RoleCallError::of(Kind::Retryable)},
      {{{"action", "close"}}, RoleCallError::of(Kind::Retryable), RoleCallError::of(Kind::Retryable)},
  };
  for (Case& c : cases) {
    // Clears the previous case's fault, which would otherwise still match the same path.
    stand_in().reset();
    // The trailing star lets one fault cover both the create path, which ends in /roles, and the
    // delete path, which ends in /roles/Mod.
    c.fault["path"] = "/v1/groups/g-refused/roles*";
    stand_in().add_fault(c.fault);
    EXPECT_EQ(run(create_role("g-refused", "Mod", false, 1)), c.create) << c.fault.dump();
    EXPECT_EQ(run(delete_role("g-refused", "Mod")), c.remove) << c.fault.dump();
  }
}

// Deletes a role that exists and then the same one again; the second answer passes through the
// delete's own reading of 404.
TEST_F(RoleDefinitions, DeleteEncodesTheRoleAndCountsAMissingOneAsDeleted) {
  stand_in().put_state("roles/g-delete", {{"roles", {"Mod / Ops"}}});
  EXPECT_EQ(run(delete_role("g-delete", "Mod / Ops")), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(delete_role("g-delete", "Mod / Ops")), RoleCallError::of(Kind::Ok)) << "a 404 is done";
  // The list is looked up by the decoded path, while raw_path below shows what was on the wire:
  // each space as %20 and the slash as %2F.
  const json recorded = stand_in().requests("chat_api", "/v1/groups/g-delete/roles/Mod / Ops");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("raw_path"), "/v1/groups/g-delete/roles/Mod%20%2F%20Ops");
  EXPECT_EQ(recorded[0].at("method"), "DELETE");
  EXPECT_EQ(stand_in().get_state("roles/g-delete"), json::object());
}

// Sets the two refusals before sending side by side: a missing session may be asked again, a
// refused path may not.
TEST_F(RoleDefinitions, NothingIsSentWithoutASessionOrWithAGroupIdThatCouldMoveTheTarget) {
  sign_in("");
  EXPECT_EQ(run(create_role("g-none", "Mod", false, 1)), RoleCallError::of(Kind::Retryable));
  EXPECT_EQ(run(delete_role("g-none", "Mod")), RoleCallError::of(Kind::Retryable));
  // Signing in again matters: without a session the next calls could end in Retryable for that
  // reason, and the path checks would go untested.
  sign_in(kToken);
  EXPECT_TRUE(run(create_role("../x", "Mod", false, 1)).is_final_refusal());
  // The encoder keeps dots, so ".." reaches the path unchanged and has to be refused after
  // encoding.
  EXPECT_TRUE(run(delete_role("g-none", "..")).is_final_refusal());
  // Covers all four calls above, with and without a session.
  EXPECT_TRUE(stand_in().requests().empty());
}

// The same body reader for the tests of member, channel and colour writes and of the reads.
class MemberWrites : public api::StandInTest {
 protected:
  static json body_of(const json& request) { return json::parse(request.at("body_text").get<std::string>()); }
};

// Puts all six writes through the same five statuses. None of them has an own_meaning, so one
// expected outcome per status fits them all, and a 404 is MissingRole even for channel access and
// colours.
TEST_F(MemberWrites, EveryWriteClassifiesTheAnswer) {
  struct Case {
    json fault;  // none: the stand-in's own answer
    RoleCallError outcome;
  } cases[] = {
      {{{"status", 204}}, RoleCallError::of(Kind::Ok)},
      {{{"status", 403}}, RoleCallError::of(Kind::Denied)},
      {{{"status", 404}}, RoleCallError::of(Kind::MissingRole)},
      {{{"status", 409}}, RoleCallError::rejected(409)},
      {{{"status", 502}}, RoleCallError::of(Kind::Retryable)},
  };
  for (Case& c : cases) {
    stand_in().reset();
    // Path and service are filled in here so that one fault answers all six writes, whatever their
    // URL.
    c.fault["path"] = "*";
    c.fault["service"] = "chat_api";
    stand_in().add_fault(c.fault);
    const std::string why = c.fault.dump();
    EXPECT_EQ(run(grant_role("g-w", "tavikaccountid9", "Mod")), c.outcome) << why;
    EXPECT_EQ(run(revoke_role("g-w", "tavikaccountid9", "Mod")), c.outcome) << why;
    EXPECT_EQ(run(grant_permission("g-w", "tavikaccountid9", "kick")), c.outcome) << why;
    EXPECT_EQ(run(revoke_permission("g-w", "tavikaccountid9", "kick")), c.outcome) << why;
    EXPECT_EQ(run(patch_channel_access("c-w", {})), c.outcome) << why;
    EXPECT_EQ(run(put_member_name_color("g-w", "tavikaccountid9", "#F04747")), c.outcome) << why;
    // Six writes make six requests, so none was sent again, not even after a 502.
    EXPECT_EQ(stand_in().requests("chat_api").size(), 6u) << why;
  }
  // Removes the last case's fault and its recorded requests, so the empty list checked below
  // speaks for the signed-out calls alone.
  stand_in().reset();
  sign_in("");
  EXPECT_EQ(run(grant_role("g-w", "tavikaccountid9", "Mod")), RoleCallError::of(Kind::Retryable));
  EXPECT_EQ(run(put_member_name_color("g-w", "tavikaccountid9", "")), RoleCallError::of(Kind::Retryable));
  EXPECT_TRUE(stand_in().requests().empty()) << "nothing is sent without a token";
}

// The calls run in a fixed order, and the checks below find their requests by position: sent[0] is
// the first grant, sent[4] the permission grant, sent[6] the access write. A call added in between
// shifts the later indexes.
TEST_F(MemberWrites, RequestsCarryTheirBodiesAndEncodeOnlyRoleIds) {
  // The stand-in holds no record of g-b: every caller may write there.
  stand_in().put_state("roles/g-b", {{"roles", {"Mod/Ops"}}});
  EXPECT_EQ(run(grant_role("g-b", "tavikaccountid9", "Mod/Ops")), RoleCallError::of(Kind::Ok));
  // Depends on the grant just before it; the same revoke repeated next finds nothing to remove.
  EXPECT_EQ(run(revoke_role("g-b", "tavikaccountid9", "Mod/Ops")), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(revoke_role("g-b", "tavikaccountid9", "Mod/Ops")), RoleCallError::of(Kind::MissingRole))
      << "a revoke of a role not held";
  EXPECT_EQ(run(grant_role("g-b", "tavikaccountid9", "Ghost")), RoleCallError::of(Kind::MissingRole))
      << "a role the server lacks";
  EXPECT_EQ(run(grant_permission("g-b", "tavikaccountid9", "manage_channels")), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(revoke_permission("g-b", "tavikaccountid9", "manage_channels")), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(
      run(patch_channel_access(
          "c-b", {.view_all = true, .view_roles = {"Mod"}, .send_all = false, .send_roles = {"Mod", "r-1"}})),
      RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(put_member_name_color("g-b", "tavikaccountid9", "#F04747")), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(put_member_name_color("g-b", "tavikaccountid9", "")), RoleCallError::of(Kind::Ok));

  const json sent = stand_in().requests("chat_api");
  // All nine calls reached the service, including the two that ended in MissingRole.
  ASSERT_EQ(sent.size(), 9u);
  EXPECT_EQ(sent[0].at("method"), "POST");
  EXPECT_EQ(sent[0].at("raw_path"), "/v1/groups/g-b/members/tavikaccountid9/roles");
  EXPECT_EQ(body_of(sent[0]), (json{{"role_name", "Mod/Ops"}}));
  EXPECT_EQ(sent[1].at("method"), "DELETE");
  // The role id is encoded in the path, whereas the grant above carries it unencoded in its JSON
  // body.
  EXPECT_EQ(sent[1].at("raw_path"), "/v1/groups/g-b/members/tavikaccountid9/roles/Mod%2FOps");
  EXPECT_EQ(sent[4].at("method"), "POST");
  EXPECT_EQ(sent[4].at("raw_path"), "/v1/groups/g-b/members/tavikaccountid9/permissions");
  EXPECT_EQ(body_of(sent[4]), (json{{"permission", "manage_channels"}}));
  EXPECT_EQ(sent[5].at("method"), "DELETE");
  // The key travels in the body of the DELETE as well.
  EXPECT_EQ(body_of(sent[5]), (json{{"permission", "manage_channels"}}));
  EXPECT_EQ(sent[6].at("method"), "PATCH");
  EXPECT_EQ(sent[6].at("raw_path"), "/v1/channels/c-b/access");
  // The call passed view_roles {Mod} with view_all set, so that list is emptied; send_all is
  // false, so its two roles go out as given.
  EXPECT_EQ(body_of(sent[6]), (json{{"view_roles", json::array()},
                                    {"send_roles", {"Mod", "r-1"}},
                                    {"view_all", true},
                                    {"send_all", false}}))
      << "view_all sends no view roles";
  EXPECT_EQ(sent[7].at("method"), "PUT");
  EXPECT_EQ(tavik::testing::StandIn::header(sent[7], "content-type"), "application/x-protobuf");
  // The colour is decoded from the recorded protobuf bytes, since this body is not JSON.
  EXPECT_EQ(api::testing::recorded_body<records::MemberNameColorRequest>(sent[7]).color(), "#F04747");
  EXPECT_EQ(sent[8].at("body_base64"), "") << "an empty colour is an empty message";
}

// Tries ids with a slash, a question mark, a hash or dots, which could change the path or cut it
// short. Expecting rejected(0) exactly tells a refusal before sending from one by the server,
// which would carry its HTTP status.
TEST_F(MemberWrites, IdsThatCouldMoveTheTargetAreRefusedBeforeSending) {
  EXPECT_EQ(run(grant_role("../g", "tavikaccountid9", "Mod")), RoleCallError::rejected(0));
  EXPECT_EQ(run(grant_role("g", "a/b", "Mod")), RoleCallError::rejected(0));
  EXPECT_EQ(run(grant_permission("g", "a?b", "kick")), RoleCallError::rejected(0));
  EXPECT_EQ(run(patch_channel_access("c/../x", {})), RoleCallError::rejected(0));
  EXPECT_EQ(run(put_member_name_color("g", "..", "#FFFFFF")), RoleCallError::rejected(0));
  // The reads have no outcome to give, so a refused id is an empty optional; a present but empty
  // list would fail this check.
  EXPECT_FALSE(run(fetch_member_permissions("g", "a#b")));
  EXPECT_FALSE(run(fetch_member_name_colors("g/x")));
  EXPECT_TRUE(stand_in().requests().empty());
}

// Three members cover three answers: one from the service's state, one with a number among the
// roles, and one without a "roles" array.
TEST_F(MemberWrites, FetchesReadTextsAndColours) {
  stand_in().put_state("member-roles/g-f/tavikaccountid9", {{"roles", {"Mod", "Agreed"}}});
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/groups/g-f/members/tavikaccountid8/roles"},
                        {"status", 200},
                        {"body", {{"roles", {"Mod", 5, "Agreed"}}}}});
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/groups/g-f/members/tavikaccountid7/roles"},
                        {"status", 200},
                        {"body", {{"other", 1}}}});
  EXPECT_EQ(run(fetch_member_roles("g-f", "tavikaccountid9")), (std::vector<std::string>{"Mod", "Agreed"}));
  // The 5 in the scripted array is dropped and the order of the rest is kept.
  EXPECT_EQ(run(fetch_member_roles("g-f", "tavikaccountid8")), (std::vector<std::string>{"Mod", "Agreed"}));
  // No "roles" array means none, not an empty list, so a caller can tell an unreadable answer from
  // a member without roles.
  EXPECT_EQ(run(fetch_member_roles("g-f", "tavikaccountid7")), std::nullopt);

  stand_in().put_state("permissions/g-f/tavikaccountid9",
                       {{"permissions", {"kick", "manage_channel_access"}}});
  EXPECT_EQ(run(fetch_member_permissions("g-f", "tavikaccountid9")),
            (std::vector<std::string>{"kick", "manage_channel_access"}));

  stand_in().put_state("name-colors/g-f",
                       {{"colors", {{"tavikaccountid9", "#F04747"}, {"tavikaccountid8", ""}}}});
  EXPECT_EQ(run(fetch_member_name_colors("g-f")),
            (std::map<std::string, std::string>{{"tavikaccountid8", ""}, {"tavikaccountid9", "#F04747"}}));
  // Overrides the colours that were just read, so the same call now fails; a read answers a 500
  // with a plain none and no hint of the cause.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/groups/g-f/member-name-colors"}, {"status", 500}});
  EXPECT_EQ(run(fetch_member_name_colors("g-f")), std::nullopt);
}

}  // namespace
}  // namespace tavik::roles_api
