#include "src/ui/brainrot_catalog/lootbox/lootbox_balance_sync.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client_store/typed_access.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"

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
    c.fault["path"] = "/v1/brainrots/lootboxes";
    stand_in().add_fault(c.fault);
    run(lootbox_balance_task(count()));
    EXPECT_EQ(count().peek(), 7u) << c.what;
    EXPECT_EQ(LOOTBOX_LAST_UTC_HOUR.peek(), 0) << c.what;
    EXPECT_FALSE(app_client_store::get_value<store::I64Value>(kLootboxCountKey)) << c.what;
  }

  stand_in().reset();
  sign_in("");
  run(lootbox_balance_task(count()));
  EXPECT_EQ(count().peek(), 7u);
  EXPECT_TRUE(stand_in().requests().empty()) << "signed out: nothing sent";
}

}  // namespace
}  // namespace tavik::lootbox
