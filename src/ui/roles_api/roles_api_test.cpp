#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/roles_api/role_call.h"
#include "src/ui/roles_api/role_definitions.h"

namespace tavik::roles_api {
namespace {

using Kind = RoleCallError::Kind;
using nlohmann::json;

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
    EXPECT_EQ(got, c.outcome) << c.status;
    EXPECT_EQ(got.is_final_refusal(), c.final_refusal) << c.status;
    EXPECT_EQ(role_outcome_text(got), c.text) << c.status;
  }
}

TEST(RoleCall, RoleIdsArePercentEncodedByteByByte) {
  EXPECT_EQ(encode_path_segment("Mod/Ops"), "Mod%2FOps");
  EXPECT_EQ(encode_path_segment("a b"), "a%20b");
  EXPECT_EQ(encode_path_segment("caf\u00e9"), "caf%C3%A9");
  EXPECT_EQ(encode_path_segment("Az09-._~"), "Az09-._~");
  EXPECT_EQ(encode_path_segment("!*'()%"), "%21%2A%27%28%29%25");
}

class RoleDefinitions : public api::StandInTest {
 protected:
  static json body_of(const json& request) { return json::parse(request.at("body_text").get<std::string>()); }
};

TEST_F(RoleDefinitions, CreateSendsTheRoleAndCountsAnExistingOneAsCreated) {
  EXPECT_EQ(run(create_role("g-create", "Mod / Ops", true, 3)), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(create_role("g-create", "Mod / Ops", true, 3)), RoleCallError::of(Kind::Ok))
      << "already exists";
  const json recorded = stand_in().requests("chat_api", "/v1/groups/g-create/roles");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("method"), "POST");
  EXPECT_EQ(body_of(recorded[0]), (json{{"name", "Mod / Ops"},
                                        {"color", ""},
                                        {"powers", json::array()},
                                        {"hoist", true},
                                        {"position", 3}}));
  EXPECT_EQ(tavik::testing::StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
  EXPECT_EQ(stand_in().get_state("roles/g-create"),
            (json{{"Mod / Ops", {{"hoist", true}, {"position", 3}}}}));
}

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
    stand_in().reset();
    c.fault["path"] = "/v1/groups/g-refused/roles*";
    stand_in().add_fault(c.fault);
    EXPECT_EQ(run(create_role("g-refused", "Mod", false, 1)), c.create) << c.fault.dump();
    EXPECT_EQ(run(delete_role("g-refused", "Mod")), c.remove) << c.fault.dump();
  }
}

TEST_F(RoleDefinitions, DeleteEncodesTheRoleAndCountsAMissingOneAsDeleted) {
  stand_in().put_state("roles/g-delete", {{"roles", {"Mod / Ops"}}});
  EXPECT_EQ(run(delete_role("g-delete", "Mod / Ops")), RoleCallError::of(Kind::Ok));
  EXPECT_EQ(run(delete_role("g-delete", "Mod / Ops")), RoleCallError::of(Kind::Ok)) << "a 404 is done";
  const json recorded = stand_in().requests("chat_api", "/v1/groups/g-delete/roles/Mod / Ops");
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("raw_path"), "/v1/groups/g-delete/roles/Mod%20%2F%20Ops");
  EXPECT_EQ(recorded[0].at("method"), "DELETE");
  EXPECT_EQ(stand_in().get_state("roles/g-delete"), json::object());
}

TEST_F(RoleDefinitions, NothingIsSentWithoutASessionOrWithAGroupIdThatCouldMoveTheTarget) {
  sign_in("");
  EXPECT_EQ(run(create_role("g-none", "Mod", false, 1)), RoleCallError::of(Kind::Retryable));
  EXPECT_EQ(run(delete_role("g-none", "Mod")), RoleCallError::of(Kind::Retryable));
  sign_in(kToken);
  EXPECT_TRUE(run(create_role("../x", "Mod", false, 1)).is_final_refusal());
  EXPECT_TRUE(run(delete_role("g-none", "..")).is_final_refusal());
  EXPECT_TRUE(stand_in().requests().empty());
}

}  // namespace
}  // namespace tavik::roles_api
