#include "src/ui/brainrot_catalog/lootbox/lootbox_balance_sync.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <nlohmann/json.hpp>

#include "client_store/typed_access.h"
#include "src/models/session_epoch.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "wire/proto/lootbox_records.pb.h"

namespace tavik::lootbox {
namespace {

using nlohmann::json;

class LootboxBalance : public api::StandInTest {
 protected:
  veltra::Signal<std::uint32_t> count() const { return veltra::Signal<std::uint32_t>(count_.ref()); }
  static std::int64_t stored(std::string_view key) {
    return app_client_store::get_value<store::I64Value>(key).value_or(store::I64Value{}).value();
  }
  void seed(int boxes, std::int64_t hour) const {
    stand_in().put_state("lootboxes/" + std::string(kToken), {{"boxes", boxes}, {"last_credit_hour", hour}});
  }

  // Starts at 7, which no answer here contains, so an untouched count differs both from the
  // service's 12 and from a reset to 0.
  veltra::detail::OwnedCell<std::uint32_t> count_{7u};
};

TEST_F(LootboxBalance, TheServicesPairReplacesTheLocalOne) {
  struct Case {
    int boxes;
    std::int64_t hour;
    std::uint32_t count;
  } cases[] = {
      {12, 480'100, 12}, {-3, 480'000, 0},  // an older hour too: nothing is merged
  };
  for (const Case& c : cases) {
    seed(c.boxes, c.hour);
    run(lootbox_balance_task(count()));
    EXPECT_EQ(count().peek(), c.count) << c.boxes;
    EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), c.hour) << c.boxes;
    EXPECT_EQ(stored(kLootboxCountKey), c.count) << c.boxes;
    EXPECT_EQ(stored(kLootboxLastUtcHourKey), c.hour) << c.boxes;
  }
  const json recorded = stand_in().requests("chat_api", "/v1/brainrots/lootboxes");
  // One request for each case: the fetch does not repeat itself.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].at("method"), "GET");
  EXPECT_EQ(tavik::testing::StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
}

TEST_F(LootboxBalance, AFailureChangesNothing) {
  seed(12, 480'100);
  struct Case {
    const char* what;
    json fault;
  } cases[] = {
      {"server error", {{"status", 500}}},
      {"refused", {{"status", 403}, {"body", {{"error", "moderated"}, {"is_banned", false}}}}},
      {"undecodable", {{"body_base64", "/////w=="}}},
  };
  for (Case& c : cases) {
    stand_in().reset();
    // Ties the fault to the balance path, the only request this task makes.
    c.fault["path"] = "/v1/brainrots/lootboxes";
    stand_in().add_fault(c.fault);
    run(lootbox_balance_task(count()));
    EXPECT_EQ(count().peek(), 7u) << c.what;
    EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), 0) << c.what;
    // The record must be absent, which is stricter than holding 0: a failure writes nothing at
    // all.
    EXPECT_FALSE(app_client_store::get_value<store::I64Value>(kLootboxCountKey)) << c.what;
  }

  stand_in().reset();
  sign_in("");
  run(lootbox_balance_task(count()));
  EXPECT_EQ(count().peek(), 7u);
  EXPECT_TRUE(stand_in().requests().empty()) << "signed out: nothing sent";
}

// The account signs out (or another signs in) while the request runs: the
// answer is the old account's pair and is dropped.
TEST_F(LootboxBalance, AnAnswerForASessionThatEndedMeanwhileChangesNothing) {
  // A complete, valid answer. Without the change of session it would be applied, so a count still
  // at 7 shows that it was dropped.
  wire::LootboxBalanceResponse answer;
  answer.set_box_count(12);
  answer.set_last_credit_hour(480'100);
  const std::string bytes = answer.SerializeAsString();
  // The fault is described in JSON, so the binary message travels as base64. GLib allocates the
  // text; the fault takes its own string copy before `g_free`.
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  stand_in().add_fault({{"path", "/v1/brainrots/lootboxes"},
                        {"status", 200},
                        {"body_base64", std::string(encoded)},
                        {"content_type", "application/x-protobuf"},
                        {"delay_ms", 400},
                        {"count", 1}});
  g_free(encoded);
  bool done = false;
  // `done` is captured by reference, so the test waits for the task's end before it leaves this
  // scope.
  veltra::spawn_detached([this, &done]() -> veltra::Task<void> {
    co_await lootbox_balance_task(count());
    done = true;
  });
  // The request must have reached the service before the account changes. Otherwise the fetch
  // could start under the new session, and its answer would rightly count. The 400 ms delay keeps
  // the answer back meanwhile.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return !stand_in().requests("chat_api", "/v1/brainrots/lootboxes").empty(); }));
  local_store::testing::sign_in_as("tavikaccountid9", "token-of-nine");
  models::count_session_end();
  models::bump_session_epoch();
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  EXPECT_EQ(count().peek(), 7u);
  EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), 0);
  EXPECT_FALSE(app_client_store::get_value<store::I64Value>(kLootboxCountKey));
}

}  // namespace
}  // namespace tavik::lootbox
