#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/app/economy/brainrot_activity.h"
#include "src/ui/app/economy/card_holdings.h"
#include "src/ui/app/economy/lootbox_draw.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/chat_records.pb.h"
#include "src/ui/local_store/proto/value_records.pb.h"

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
  static CardHoldings stored(std::string_view key) {
    const auto record = app_client_store::get_value<store::Int32ToUint32MapValue>(key);
    return record ? CardHoldings(record->entries().begin(), record->entries().end()) : CardHoldings{};
  }
  // Waits for at least n posts, so additional ones do not fail it. An ASSERT here ends only this
  // helper; the calling test runs on with the failure noted.
  void wait_for_posts(std::size_t n) const {
    ASSERT_TRUE(veltra::testing::run_until(
        [&] { return stand_in().requests("chat_api", "/v1/brainrots/activity").size() >= n; }));
  }
};

TEST_F(Economy, ADrawAddsItsCopiesAndOneActivityLinePerCard) {
  BRAINROT_OWNERSHIP.set({{3, 2}});
  // Cards 0 and 466 get the plain name "Brainrot", so a draw with no name of its own still yields
  // a line.
  const auto pulled = open_lootbox_result({draw(3, true), draw(3, false), draw(0, false), draw(466, true)});
  EXPECT_EQ(pulled, (std::vector<std::string>{"Pulled 1\u00d7 GOLDEN Frog Popcorn Cannon",
                                              "Pulled 1\u00d7 Frog Popcorn Cannon", "Pulled 1\u00d7 Brainrot",
                                              "Pulled 1\u00d7 GOLDEN Brainrot"}));
  // Golden copies are counted apart: card 3 goes from 2 to 3 by its normal draw, and its golden
  // draw appears only in the golden map.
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
  // Index 2 is card 3, with 3 normal and 1 golden copies making 4. Index 0 stays at 0 although a
  // card with id 0 was drawn, so that copy is not shown on the first card.
  EXPECT_EQ(cards[2].quantity, 4u);
  EXPECT_TRUE(cards[2].golden);
  EXPECT_EQ(cards[0].quantity, 0u);
}

TEST_F(Economy, ANewLineTakesTheLargestIdPlusOneAndIsPosted) {
  store::BrainrotActivityList list;
  // The largest id is neither last nor equal to the count: last plus one or count plus one would
  // both give 4, while the right answer is 6.
  for (std::uint32_t id : {1u, 5u, 3u}) {
    auto* entry = list.add_entries();
    entry->set_id(id);
    entry->set_kind("GIFT");
  }
  // The list is written straight to the store, so the new line has to be added to the stored ones
  // for the log to reach four.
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
  // 22 lines of 100,000 characters are about 2.2 million bytes, which is over the cap, so some
  // lines must go.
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
  // Rebuilds the newest of the dropped lines, with the id just below the oldest one kept. If the
  // log still fitted with it, the trimming would have dropped too much.
  auto* older = one_more.add_entries();
  older->set_id(kept.front().id - 1);
  older->set_kind("LOOTBOX");
  older->set_detail(std::string(100'000, 'x'));
  EXPECT_GT(one_more.ByteSizeLong(), kBrainrotActivityMaxBytes);
}

}  // namespace
}  // namespace tavik::economy
