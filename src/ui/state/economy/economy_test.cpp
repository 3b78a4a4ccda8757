#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/chat_records.pb.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/economy/economy_fetches.h"
#include "src/ui/state/economy/economy_refresh.h"
#include "src/ui/state/economy/lootbox_draw.h"

namespace tavik::economy {
namespace {

class Economy : public api::StandInTest {
 protected:
  static wire::DrawnBrainrotCard draw(std::int32_t id, bool golden) {
    wire::DrawnBrainrotCard card;
    card.set_brainrot_id(id);
    card.set_golden(golden);
    return card;
  }
  // Reads the record from the store and not through the signal, so a test can tell a saved map
  // from one that is only in memory.
  static CardHoldings stored(std::string_view key) {
    const auto record = app_client_store::get_value<store::Int32ToUint32MapValue>(key);
    return record ? CardHoldings(record->entries().begin(), record->entries().end()) : CardHoldings{};
  }
  // Activity posts are sent in the background, so their arrival has to be polled for.
  void wait_for_posts(std::size_t n) const {
    ASSERT_TRUE(veltra::testing::run_until(
        [&] { return stand_in().requests("chat_api", "/v1/brainrots/activity").size() >= n; }));
  }
};

TEST_F(Economy, ADrawAddsItsCopiesAndOneActivityLinePerCard) {
  BRAINROT_OWNERSHIP.set({{3, 2}});
  // Card 3 comes up once golden and once normal, to show that the two kinds are counted apart. Ids
  // 0 and 466 are not in the catalogue: they are still counted, but take the default name.
  const auto pulled = open_lootbox_result({draw(3, true), draw(3, false), draw(0, false), draw(466, true)});
  EXPECT_EQ(pulled, (std::vector<std::string>{"Pulled 1\u00d7 GOLDEN Frog Popcorn Cannon",
                                              "Pulled 1\u00d7 Frog Popcorn Cannon", "Pulled 1\u00d7 Brainrot",
                                              "Pulled 1\u00d7 GOLDEN Brainrot"}));
  // Card 3 had 2 normal copies and gains one from its normal draw; its golden draw goes to the
  // other map.
  EXPECT_EQ(BRAINROT_OWNERSHIP.peek(), (CardHoldings{{3, 3}, {0, 1}}));
  EXPECT_EQ(BRAINROT_GOLDEN.peek(), (CardHoldings{{3, 1}, {466, 1}}));
  EXPECT_EQ(stored(kBrainrotOwnershipKey), BRAINROT_OWNERSHIP.peek());
  EXPECT_EQ(stored(kBrainrotGoldenKey), BRAINROT_GOLDEN.peek());

  const auto& log = BRAINROT_ACTIVITY.peek();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].title, "Opened lootbox \u2192 GOLDEN Frog Popcorn Cannon");
  EXPECT_EQ(log[0].detail, "Pulled 1\u00d7 GOLDEN Frog Popcorn Cannon");
  EXPECT_EQ(log[1].title, "Opened lootbox \u2192 Frog Popcorn Cannon");
  EXPECT_EQ(log[0].kind, "LOOTBOX");
  EXPECT_EQ(log[0].time, "now");
  EXPECT_FALSE(log[0].counterparty);
  EXPECT_EQ(init_brainrot_activity_signal(), log) << "the store holds the same list";
  wait_for_posts(4);

  // The catalogue join follows the holdings.
  const auto cards = brainrot_cards_with_ownership();
  // The list is in id order from 1, so index 2 is card 3: 3 normal copies plus 1 golden make 4.
  // Index 0 is card 1, which is not held; the copy of id 0 shows up nowhere in the join.
  EXPECT_EQ(cards[2].quantity, 4u);
  EXPECT_TRUE(cards[2].golden);
  EXPECT_EQ(cards[0].quantity, 0u);
}

TEST_F(Economy, ANewLineTakesTheLargestIdPlusOneAndIsPosted) {
  store::BrainrotActivityList list;
  // The ids are out of order on purpose. The largest is 5, so the new line must get 6, while
  // counting the lines or taking the last id plus one would both give 4.
  for (std::uint32_t id : {1u, 5u, 3u}) {
    auto* entry = list.add_entries();
    entry->set_id(id);
    entry->set_kind("GIFT");
  }
  // Written straight to the store, so the append has to build on the stored list.
  app_client_store::set_value(kBrainrotActivityKey, list);
  record_brainrot_activity("GIFT", "Gifted Robot Pianist Brainrot", "to ann \u00b7 20 gold per hour",
                           std::string("tavikaccountid9"));
  const auto& log = BRAINROT_ACTIVITY.peek();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log.back().id, 6u);
  EXPECT_EQ(log.back().counterparty, std::optional<std::string>("tavikaccountid9"));
  wait_for_posts(1);
  const auto posted = stand_in().requests("chat_api", "/v1/brainrots/activity");
  EXPECT_EQ(posted[0].at("method"), "POST");
}

TEST_F(Economy, AnOversizedLogLosesOnlyAsManyOldestLinesAsItMust) {
  std::vector<BrainrotActivityEntry> entries;
  // 22 details of 100,000 bytes come to 2,200,000, above the cap of 2,097,152. 21 would still be
  // 2,100,000, so 20 lines can stay at most, ids 3 to 22.
  for (std::uint32_t id = 1; id <= 22; ++id) {
    BrainrotActivityEntry entry;
    entry.id = id;
    entry.kind = "LOOTBOX";
    entry.detail = std::string(100'000, 'x');
    entries.push_back(entry);
  }
  save_brainrot_activity_capped(entries);
  const auto kept = BRAINROT_ACTIVITY.peek();
  ASSERT_FALSE(kept.empty());
  ASSERT_LT(kept.size(), entries.size());
  EXPECT_EQ(kept.back().id, 22u) << "the newest stay";
  store::BrainrotActivityList stored_list;
  ASSERT_TRUE(app_client_store::get_value<store::BrainrotActivityList>(kBrainrotActivityKey));
  stored_list = *app_client_store::get_value<store::BrainrotActivityList>(kBrainrotActivityKey);
  EXPECT_LE(stored_list.ByteSizeLong(), kBrainrotActivityMaxBytes);
  EXPECT_EQ(static_cast<std::size_t>(stored_list.entries_size()), kept.size());
  // One line more would not fit.
  store::BrainrotActivityList one_more = stored_list;
  // The added line is older but goes at the end of the list; the encoded size does not depend on
  // the order of entries, so the check still holds.
  auto* older = one_more.add_entries();
  older->set_id(kept.front().id - 1);
  older->set_kind("LOOTBOX");
  older->set_detail(std::string(100'000, 'x'));
  EXPECT_GT(one_more.ByteSizeLong(), kBrainrotActivityMaxBytes);
}

using nlohmann::json;

TEST_F(Economy, TheInventoryReplacesBothMapsAndReadsANegativeCountAsZero) {
  BRAINROT_OWNERSHIP.set({{3, 4}, {7, 1}});
  BRAINROT_GOLDEN.set({{3, 1}});
  // The answer leaves out card 3, gives card 9 a negative count and card 7 a golden count of zero,
  // one case for each rule of the replacement.
  stand_in().put_state(std::string("inventories/") + kToken,
                       {{"counts", {{"7", 2}, {"9", -1}}}, {"golden_counts", {{"7", 0}}}});
  run(fetch_brainrot_inventory());
  EXPECT_EQ(BRAINROT_OWNERSHIP.peek(), (CardHoldings{{7, 2}, {9, 0}})) << "card 3 is gone, a zero is kept";
  EXPECT_EQ(BRAINROT_GOLDEN.peek(), (CardHoldings{{7, 0}}));
  EXPECT_EQ(stored(kBrainrotOwnershipKey), BRAINROT_OWNERSHIP.peek());
  EXPECT_EQ(stored(kBrainrotGoldenKey), BRAINROT_GOLDEN.peek());
}

TEST_F(Economy, ARefreshRunsTheThreeFetchesAndNoneWithoutASession) {
  stand_in().put_state(std::string("inventories/") + kToken, {{"counts", {{"5", 1}}}});
  stand_in().put_state(std::string("wallet/") + kToken, {{"balance", 1234}});
  stand_in().put_state(std::string("lootboxes/") + kToken, {{"boxes", 3}, {"last_credit_hour", 480'000}});
  refresh_economy_state();
  // With an empty slot the request is dropped, so no call of any kind reaches the service.
  EXPECT_TRUE(stand_in().requests("chat_api", "").empty()) << "nothing installed yet";
  install_economy_refresh(refresh_collectibles);
  refresh_economy_state();
  // The slot is static and outlives the test, so it is emptied here. The refresh started above is
  // already running and is not affected.
  install_economy_refresh(nullptr);
  // The lootbox step runs last, so once its hour shows, the inventory and wallet steps are
  // finished too.
  ASSERT_TRUE(veltra::testing::run_until([] { return lootbox::LOOTBOX_LAST_UTC_HOUR.peek() == 480'000; }));
  EXPECT_EQ(BRAINROT_OWNERSHIP.peek(), (CardHoldings{{5, 1}}));
  EXPECT_EQ(WALLET_BALANCE.peek(), 1234);
  EXPECT_EQ(lootbox::LOOTBOX_COUNT.peek(), 3u);

  local_store::testing::sign_in_as("tavikaccountid7");
  // Counted after the account change, so that requests caused by the change itself are not put
  // down to the refresh.
  const std::size_t before = stand_in().requests("chat_api", "").size();
  run(refresh_collectibles());
  EXPECT_EQ(stand_in().requests("chat_api", "").size(), before);
  EXPECT_EQ(WALLET_BALANCE.peek(), 1234);
}

TEST_F(Economy, TheOwnedListStacksGoldenFirstThenByRateThenName) {
  // Ids 466 and 0 are outside the catalogue and golden card 5 has a count of zero, so none of the
  // three may produce a stack. Card 3 is held in both kinds and must produce two.
  BRAINROT_OWNERSHIP.set({{3, 3}, {1, 1}, {16, 1}, {17, 1}, {466, 9}, {0, 4}});
  BRAINROT_GOLDEN.set({{3, 2}, {400, 1}, {5, 0}});
  const auto owned = owned_brainrot_cards();
  std::vector<std::tuple<std::uint32_t, bool, std::uint32_t>> got;
  for (const auto& c : owned) got.emplace_back(c.id, c.golden, c.quantity);
  // 3 golden (35/h) before the golden Common 400 (1/h), both before the
  // normal OG card 1; the Commons 16 and 17 by name; 466 and 0 unknown.
  EXPECT_EQ(got,
            (std::vector<std::tuple<std::uint32_t, bool, std::uint32_t>>{
                {3, true, 2}, {400, true, 1}, {1, false, 1}, {3, false, 3}, {17, false, 1}, {16, false, 1}}));
  EXPECT_EQ(owned[0].badge, "GOLD");
  EXPECT_EQ(owned[0].colour, "#FFC107");
  EXPECT_EQ(owned[3].badge, "");
  EXPECT_EQ(owned[3].colour, "#3A3D44");
  // Card 17 comes before card 16 here, which shows that the name decides between equal rates and
  // not the id.
  EXPECT_LT(owned[4].name, owned[5].name) << "Aliens Bounce Castle before T-Rex Baseball Player";

  const auto catalogue = cached_cards_with_ownership();
  // The cached join adds both kinds for card 3, 3 normal and 2 golden, where the owned list keeps
  // them as separate stacks.
  EXPECT_EQ((*catalogue)[2].quantity, 5u);
  EXPECT_TRUE((*catalogue)[2].golden);
  EXPECT_EQ(catalogue->size(), 465u) << "id 466 adds no card";
}

TEST_F(Economy, TheCachedCatalogueIsRebuiltOnlyWhenTheHoldingsChange) {
  BRAINROT_OWNERSHIP.set({{7, 2}});
  const auto first = cached_cards_with_ownership();
  // The counter belongs to the thread and may already have grown in earlier tests, so later checks
  // compare against this value and not against a fixed number.
  const std::uint64_t rebuilds = detail::cached_cards_rebuilds();
  // Compares pointers, so it passes only if the very same list object comes back.
  EXPECT_EQ(cached_cards_with_ownership(), first) << "two reads, one build";
  EXPECT_EQ(detail::cached_cards_rebuilds(), rebuilds);

  BRAINROT_OWNERSHIP.set({{7, 3}});  // the same ids, another count
  const auto second = cached_cards_with_ownership();
  EXPECT_NE(second, first);
  // Index 6 is card 7, as the list runs in id order from 1.
  EXPECT_EQ((*second)[6].quantity, 3u);
  EXPECT_EQ(detail::cached_cards_rebuilds(), rebuilds + 1);

  // The fingerprint does not depend on the order of the entries, and tells
  // a normal count from the same golden one.
  const CardHoldings a{{1, 2}, {9, 5}};
  // Filled in the opposite order and with more buckets reserved, so that it may iterate
  // differently from `a` while holding equal entries.
  CardHoldings b;
  b.reserve(64);
  b.emplace(9, 5);
  b.emplace(1, 2);
  EXPECT_EQ(holdings_fingerprint(a, {}), holdings_fingerprint(b, {}));
  EXPECT_NE(holdings_fingerprint({{1, 2}}, {}), holdings_fingerprint({}, {{1, 2}}));
  EXPECT_NE(holdings_fingerprint({{1, 2}}, {}), holdings_fingerprint({{1, 3}}, {}));
}

}  // namespace
}  // namespace tavik::economy
