#include "src/ui/login/ban_precheck.h"

#include <gtest/gtest.h>

#include <optional>

#include "client_store/store_map.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/spawn.h"

namespace tavik::login {
namespace {

using tavik::testing::StandIn;

class BanPrecheck : public api::StandInTest {
 protected:
  std::optional<BanPrecheckResponse> check(const std::string& email) {
    // The outer optional tells whether the task has finished, the inner one whether it got an
    // answer. With a single optional, a finished task without a verdict would look like one still
    // running.
    std::optional<std::optional<BanPrecheckResponse>> got;
    veltra::TaskScope scope;
    scope.spawn([&]() -> veltra::Task<void> { got = co_await fetch_ban_precheck(email); });
    EXPECT_TRUE(veltra::testing::run_until([&] { return got.has_value(); }));
    return got.value_or(std::nullopt);
  }
};

TEST_F(BanPrecheck, AsksWithoutABearerAndReadsTheVerdict) {
  // With no stored session there is no token to attach, which the empty authorization header below
  // confirms.
  app_client_store::remove_value("tavikaccountid_session");  // nobody signed in yet
  stand_in().put_state("banned-emails", {{"bad@b.test", "Banned for spam."}});
  auto bad = check("bad@b.test");
  ASSERT_TRUE(bad);
  EXPECT_TRUE(bad->banned());
  EXPECT_EQ(bad->message(), "Banned for spam.");
  // An address that is not banned still yields an answer, so the result is present with banned()
  // false.
  auto good = check("good@b.test");
  ASSERT_TRUE(good);
  EXPECT_FALSE(good->banned());

  const auto sent = stand_in().requests("chat_api", "/v1/ban-precheck");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(StandIn::header(sent[0], "authorization"), "");
  EXPECT_EQ(StandIn::header(sent[0], "content-type"), "application/x-protobuf");
}

TEST_F(BanPrecheck, AFailureIsNoVerdict) {
  // The faults reach the different exits of the fetch: a failing status, a body that does not
  // parse, and no response.
  for (nlohmann::json fault :
       {nlohmann::json{{"status", 500}}, nlohmann::json{{"status", 200}, {"body", "garbage"}},
        nlohmann::json{{"action", "close"}}}) {
    fault["service"] = "chat_api";
    fault["path"] = "/v1/ban-precheck";
    // A lost connection is lost on the client's one retry as well.
    fault["count"] = fault.value("action", "") == "close" ? 2 : 1;
    stand_in().add_fault(fault);
    // This tests that the optional is empty, not that banned() is false.
    EXPECT_FALSE(check("a@b.test")) << fault;
  }
}

}  // namespace
}  // namespace tavik::login
