#include "src/ui/brainrot_catalog/collectibles_tab/collectibles_tab.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "client_store/typed_access.h"
#include "src/models/script_literal.h"
#include "src/ui/brainrot_catalog/collectibles_tab/lootbox_opening.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"

namespace tavik::collectibles {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

class CollectiblesTabTest : public api::StandInTest {
 protected:
  // Each call makes a new handle on the same cell, so the test and the mounted tab read and write
  // one count.
  veltra::Signal<std::uint32_t> count() const { return veltra::Signal<std::uint32_t>(count_.ref()); }
  CollectiblesTabProps props() const {
    return {count(), [this] { ++went_home_; }};
  }
  // The service's own count, and openings that fail after `fail_after`.
  void seed(int boxes, std::optional<int> fail_after = std::nullopt) const {
    // The hour is fixed so that a test can tell a balance read from the service by it: the
    // conflict test expects exactly 480,000 afterwards.
    json body = {{"boxes", boxes}, {"last_credit_hour", 480'000}};
    if (fail_after) body["fail_after"] = *fail_after;
    stand_in().put_state("lootboxes/" + std::string(kToken), body);
  }
  std::size_t opens() const { return stand_in().requests("chat_api", "/v1/brainrots/lootbox-open").size(); }
  // Waits for the detached opening run (and its activity posts) to end.
  void finish(TestDom& dom) const {
    // The ASSERT leaves only this helper, not the calling test, so after a timeout the caller's
    // own checks still run.
    ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= base_; },
                                           std::chrono::seconds(20)));
    dom.settle();
  }
  // An absent record reads as 0, the same as a stored 0.
  static std::int64_t stored_count() {
    return app_client_store::get_value<store::I64Value>(lootbox::kLootboxCountKey)
        .value_or(store::I64Value{})
        .value();
  }
  // Toasts are looked for in the scripts of the document, not in its elements. The text goes
  // through `script_string` first, because there it stands as a quoted literal, with whatever
  // escapes that brings.
  static bool toasted(TestDom& dom, std::string_view text) {
    const std::string quoted = models::script_string(text);
    for (const auto& script : dom.document().scripts())
      if (script->source().find(quoted) != std::string::npos) return true;
    return false;
  }
  static std::string button_text(TestDom& dom) { return dom.text(*dom.find_by_id("lootbox-open")); }

  // Mutable because `count()` and the callback made in `props()` are used from const methods.
  mutable veltra::detail::OwnedCell<std::uint32_t> count_{0u};
  mutable int went_home_ = 0;
  // Taken while the fixture is built, before the tab can start a run, so `finish()` waits only for
  // tasks beyond those already alive.
  std::size_t base_ = veltra::testing::live_task_count();
};

// The count cell starts at 0. All the ways to open are tried: the main button, the dialog's button
// and an empty slot.
TEST_F(CollectiblesTabTest, NoBoxesMeansADisabledButtonAndNothingOpens) {
  TestDom dom(CollectiblesTab, props());
  const veltra::ElementId button = *dom.find_by_id("lootbox-open");
  EXPECT_EQ(dom.text(button), "No boxes left");
  EXPECT_TRUE(dom.attribute(button, "disabled"));
  EXPECT_EQ(dom.style(button, "cursor"), std::optional<std::string>("not-allowed"));
  EXPECT_EQ(dom.style(button, "opacity"), std::optional<std::string>("0.6"));
  dom.click(button);
  dom.click(*dom.find_by_id("lootbox-stack"));
  EXPECT_TRUE(dom.find_by_text("No lootboxes left!"));
  dom.click(*dom.find_by_id("lootbox-open-all"));
  dom.click(*dom.find_by_key("lootbox-slot-blank-0"));
  finish(dom);
  EXPECT_EQ(opens(), 0u);
  EXPECT_EQ(count().peek(), 0u);
}

TEST_F(CollectiblesTabTest, TwelveBoxesOpenNineThenAll) {
  seed(12);
  count().set(12);
  TestDom dom(CollectiblesTab, props());
  EXPECT_EQ(button_text(dom), "Open 9");
  EXPECT_EQ(dom.style(*dom.find_by_id("lootbox-open"), "cursor"), std::optional<std::string>("pointer"));
  EXPECT_TRUE(dom.find_by_key("lootbox-stacked-4"));
  dom.click(*dom.find_by_id("lootbox-open"));
  // Checked before `finish()`: 12 - 9 = 3 is already in the signal and in the store while the run
  // is still to be waited for.
  EXPECT_EQ(count().peek(), 3u) << "taken at once";
  EXPECT_EQ(stored_count(), 3);
  finish(dom);
  EXPECT_EQ(opens(), 9u);
  // The count holds at 3 through the run. After the first answer the service has 11 left and 8 are
  // still to be asked for, 11 - 8 = 3; after the ninth it has 3 and none are.
  EXPECT_EQ(count().peek(), 3u);
  EXPECT_EQ(stored_count(), 3);
  EXPECT_TRUE(dom.find_by_text("You opened 9 of 9 slots"));
  EXPECT_TRUE(dom.find_by_key("lootbox-slot-8"));
  EXPECT_NE(dom.html().find("Pulled 1\u00d7 "), std::string::npos);
  EXPECT_EQ(economy::BRAINROT_ACTIVITY.peek().size(), 9u);
  // The first number counts different cards and the second counts copies, so this line also needs
  // the nine draws to be nine different cards.
  EXPECT_TRUE(dom.find_by_text("9 out of 465 owned (9 total card owned)"));
  EXPECT_EQ(button_text(dom), "Open 3");

  // Both counts are filled up again on the same mounted tab. The recorded requests are not
  // cleared, hence the sum 9 + 12 below.
  seed(12);
  count().set(12);
  dom.click(*dom.find_by_id("lootbox-stack"));
  EXPECT_TRUE(dom.find_by_text("You have 12 lootboxes!"));
  EXPECT_TRUE(dom.find_by_text("Open 9 (max)"));
  dom.click(*dom.find_by_text("Open All (12)"));
  EXPECT_FALSE(dom.find_by_id("lootbox-dialog"));
  // The whole stack is taken at once, and each answer keeps it at 0: 11 remaining less 11 still to
  // ask for, then 10 less 10.
  EXPECT_EQ(count().peek(), 0u);
  finish(dom);
  EXPECT_EQ(opens(), 9u + 12u);
  EXPECT_EQ(count().peek(), 0u);
  EXPECT_EQ(button_text(dom), "No boxes left");
}

// Each case fails after `fail_after` answered openings. The failing request is recorded too, so
// `requests` is `fail_after` + 1, and nothing is asked for after it. The expected count is what
// the service still holds: 12 - `fail_after`.
TEST_F(CollectiblesTabTest, AFailedRunKeepsTheServicesCountAndNeverAddsUnopenedBoxesOnTop) {
  struct Case {
    const char* what;
    LootboxOpenAmount amount;
    int fail_after;
    std::uint32_t count_after;
    std::size_t requests;
    std::string_view toast;
  } cases[] = {
      // 12 boxes, nine asked for, four opened: the service holds 8, the five
      // unopened among them (adding them back would make 13).
      {"mid-run", LootboxOpenAmount::UpToNine, 4, 8, 5, kBoxesFailedToast},
      {"first of all", LootboxOpenAmount::All, 0, 12, 1, kBoxesFailedToast},
      {"one box", LootboxOpenAmount::One, 0, 12, 1, kOneBoxFailedToast},
  };
  for (const Case& c : cases) {
    // Starts each case with an empty request record, since `opens()` is compared with that case's
    // requests alone.
    stand_in().reset();
    seed(12, c.fail_after);
    count().set(12);
    TestDom dom(CollectiblesTab, props());
    const veltra::ElementId target = c.amount == LootboxOpenAmount::One
                                         ? *dom.find_by_key("lootbox-slot-blank-0")
                                         : *dom.find_by_id("lootbox-open");
    // Opening all goes through the stack's dialog; the other two amounts are one click on the
    // target.
    if (c.amount == LootboxOpenAmount::All) {
      dom.click(*dom.find_by_id("lootbox-stack"));
      dom.click(*dom.find_by_id("lootbox-open-all"));
    } else {
      dom.click(target);
    }
    finish(dom);
    EXPECT_EQ(opens(), c.requests) << c.what;
    EXPECT_EQ(count().peek(), c.count_after) << c.what;
    EXPECT_EQ(stored_count(), c.count_after) << c.what;
    EXPECT_TRUE(toasted(dom, c.toast)) << c.what;
  }
}

// The press takes the count from 3 to 2, the service refuses the opening, and the balance read
// then replaces the 2 with the service's 0.
TEST_F(CollectiblesTabTest, AConflictReadsTheServicesBalanceAgain) {
  seed(0);  // the service has none left; this device still counts three
  count().set(3);
  TestDom dom(CollectiblesTab, props());
  dom.click(*dom.find_by_key("lootbox-slot-blank-3"));
  finish(dom);
  EXPECT_EQ(opens(), 1u);
  // One read per failed run, and no second try at the opening.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/brainrots/lootboxes").size(), 1u);
  EXPECT_EQ(count().peek(), 0u);
  EXPECT_EQ(stored_count(), 0);
  // A run by itself only stores the hour it finds in this signal. The seeded hour can get here
  // only through the balance read, so this shows that the whole pair was applied.
  EXPECT_EQ(lootbox::LOOTBOX_LAST_UTC_HOUR.peek(), 480'000);
  EXPECT_TRUE(toasted(dom, kOneBoxFailedToast));
}

// The service opened the box, but its answer was cut on the way: the count
// is what the service's balance says, not the count from before the press.
// Only when the balance cannot be read either does the count go back.
TEST_F(CollectiblesTabTest, ALostAnswerShowsTheServicesCountReadAgain) {
  // With a count of 1 the fault hits one opening only, so it has to be added again for the second
  // half.
  const json cut = {{"service", "chat_api"},
                    {"path", "/v1/brainrots/lootbox-open"},
                    {"action", "truncate"},
                    {"truncate_after", 3},
                    {"count", 1}};
  seed(12);
  count().set(12);
  stand_in().add_fault(cut);
  TestDom dom(CollectiblesTab, props());
  dom.click(*dom.find_by_key("lootbox-slot-blank-0"));
  finish(dom);
  EXPECT_EQ(opens(), 1u);
  EXPECT_EQ(count().peek(), 11u) << "the service opened one";
  EXPECT_EQ(stored_count(), 11);
  EXPECT_TRUE(toasted(dom, kOneBoxFailedToast));

  seed(12);
  count().set(12);
  stand_in().add_fault(cut);
  // Now the balance read fails as well. The run has had no answer that gives a remaining count, so
  // it falls back to the 12 from before the press, although the service may hold 11.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/brainrots/lootboxes"}, {"status", 500}, {"count", 1}});
  dom.click(*dom.find_by_key("lootbox-slot-blank-0"));
  finish(dom);
  EXPECT_EQ(count().peek(), 12u) << "nothing known of the service: the count from before the press";
  EXPECT_EQ(stored_count(), 12);
}

// Both counts hold 12 boxes, so only the mode can be what stops the presses. The stack answers
// with a toast in place of its dialog.
TEST_F(CollectiblesTabTest, LawEnforcementModeOpensNothing) {
  seed(12);
  count().set(12);
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom(CollectiblesTab, props());
  dom.click(*dom.find_by_id("lootbox-stack"));
  EXPECT_FALSE(dom.find_by_id("lootbox-dialog"));
  EXPECT_TRUE(toasted(dom, "Not available in Law Enforcement mode"));
  dom.click(*dom.find_by_id("lootbox-open"));
  dom.click(*dom.find_by_key("lootbox-slot-blank-0"));
  finish(dom);
  EXPECT_EQ(count().peek(), 12u);
  EXPECT_EQ(opens(), 0u);
}

// Twelve cards a page: 38 full pages hold 456 of the 465 cards, and the last nine make page 39.
// Pressing on past either end leaves the label as it is.
TEST_F(CollectiblesTabTest, ThePagerStopsAtBothEnds) {
  TestDom dom(CollectiblesTab, props());
  const auto label = [&] { return dom.text(*dom.find_by_id("pager-label")); };
  EXPECT_EQ(label(), "Page 1 of 39");
  EXPECT_TRUE(dom.find_by_key("brainrot-1"));
  dom.click(*dom.find_by_id("pager-previous"));
  dom.click(*dom.find_by_id("pager-first"));
  EXPECT_EQ(label(), "Page 1 of 39");
  dom.click(*dom.find_by_id("pager-next"));
  EXPECT_EQ(label(), "Page 2 of 39");
  EXPECT_TRUE(dom.find_by_key("brainrot-13"));
  dom.click(*dom.find_by_id("pager-last"));
  EXPECT_EQ(label(), "Page 39 of 39");
  EXPECT_TRUE(dom.find_by_key("brainrot-465"));
  dom.click(*dom.find_by_id("pager-next"));
  EXPECT_EQ(label(), "Page 39 of 39");
  dom.click(*dom.find_by_id("pager-previous"));
  EXPECT_EQ(label(), "Page 38 of 39");
  dom.click(*dom.find_by_id("pager-first"));
  EXPECT_EQ(label(), "Page 1 of 39");
}

TEST_F(CollectiblesTabTest, TilesShowTheirHoldings) {
  // Both maps go from card number to copies. Normal and golden copies are kept apart: "Owned"
  // shows the 2 normal ones, "Total" adds the golden one, 2 + 1 = 3.
  economy::BRAINROT_OWNERSHIP.set({{1, 2}});
  economy::BRAINROT_GOLDEN.set({{1, 1}});
  TestDom dom(CollectiblesTab, props());
  const veltra::ElementId tile = *dom.find_by_key("brainrot-1");
  EXPECT_NE(dom.html(tile).find("Owned x2 \u2022 Total 3"), std::string::npos);
  EXPECT_NE(dom.html(tile).find(">GOLD<"), std::string::npos);
  EXPECT_NE(dom.html(tile).find(">OG<"), std::string::npos);
  // Nothing of card 2 is held here, so this badge does not depend on holdings.
  EXPECT_NE(dom.html(*dom.find_by_key("brainrot-2")).find(">LOOTBOX<"), std::string::npos);
  // Two normal copies and a golden one of the same card count as one card owned.
  EXPECT_TRUE(dom.find_by_text("1 out of 465 owned (3 total card owned)"));
}

TEST_F(CollectiblesTabTest, InLawEnforcementModeTheInspectedAccountsCardsShow) {
  economy::BRAINROT_OWNERSHIP.set({{1, 2}});  // the inspector's own
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom(CollectiblesTab, props());
  // The inspector's two copies must not stand in for the inspected account's cards while those are
  // still awaited.
  EXPECT_TRUE(dom.find_by_text("0 out of 465 owned (0 total card owned)")) << "nothing before the answer";

  wire::BrainrotInventoryResponse inspected;
  (*inspected.mutable_counts())[2] = 4;
  (*inspected.mutable_golden_counts())[2] = 1;
  le_inspect_data::LE_INSPECT_BRAINROT.set(inspected);
  // The signal was set from outside the page, so the page has to settle before its texts are read.
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("1 out of 465 owned (5 total card owned)"));
  EXPECT_NE(dom.html(*dom.find_by_key("brainrot-2")).find("Owned x4 \u2022 Total 5"), std::string::npos);
  // Card 1, which only the inspector holds, shows zero: the two collections are not added
  // together.
  EXPECT_NE(dom.html(*dom.find_by_key("brainrot-1")).find("Owned x0 \u2022 Total 0"), std::string::npos);

  le_mode::exit_le_mode();
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("1 out of 465 owned (2 total card owned)")) << "the inspector's own again";
}

}  // namespace
}  // namespace tavik::collectibles
