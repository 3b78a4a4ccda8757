/*
 * Drives the gift sheet through a test DOM and checks both what it draws and what it writes back.
 * Root plays the chat view: on each render it puts its own signals into the fixture's props and
 * mounts the sheet only while the open signal is true. The fixture and Root share one Host through
 * a global pointer, so a test can read signals with p() and handed-over gifts in host_.gifts.
 * Tests fill the account stores first, then mount through dom(), act by test id, and call settle()
 * after writing a signal themselves.
 */
#include "src/ui/chat_view/brainrot_cards_popup/brainrot_cards_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::brainrot_cards_popup {
namespace {

using veltra::testing::TestDom;

constexpr const char* kGroup = "group-1";
// Both account numbers stand in the id, yet the peer is not taken from it: the DM test gets a
// blank account until the number 8 is stored for this chat.
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid8";
constexpr const char* kSelf = "tavikaccountid1";

// What the chat view would hold, and the gifts it was handed.
struct Host {
  BrainrotCardsPopupProps props;
  std::vector<GiftRequest> gifts;
};
// Root takes no arguments, so it reaches the running test's Host through this pointer. It must be
// set before the first render and stay set while the DOM lives.
Host* host = nullptr;

// The signals belong to Root, not to the sheet, so page, sort and staged card survive when the
// sheet is unmounted. Root fills only signals and the callback; chat_id and is_group come from the
// fixture or the test and must be set before mounting.
veltra::Element Root() {
  BrainrotCardsPopupProps& p = host->props;
  p.cards_page = veltra::use_signal(std::uint32_t{0});
  p.sort_gold_desc = veltra::use_signal(true);
  p.cards_popup_open = veltra::use_signal(true);
  p.staged_card = veltra::use_signal(OptionalCard());
  p.staged_media = veltra::use_signal(std::optional<chat_view::GifSelection>());
  p.on_gift = [](GiftRequest r) { host->gifts.push_back(std::move(r)); };
  // Closing takes the sheet out of the tree, so tests that set the open signal again see a newly
  // mounted sheet over the old signals.
  return p.cards_popup_open.read() ? veltra::component(BrainrotCardsPopup, p) : veltra::empty();
}

group_members::GroupMember member(std::string id, std::string username, std::string display) {
  group_members::GroupMember m;
  m.tavikaccountid = std::move(id);
  m.username = std::move(username);
  m.display_name = std::move(display);
  return m;
}

class CardsPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kSelf, "token");
    host = &host_;
    host_.props.chat_id = kGroup;
    host_.props.is_group = true;
  }
  void TearDown() override {
    // The DOM goes first because a render through Root dereferences host.
    dom_.reset();
    host = nullptr;
    app_client_store::testing::start_fresh_account();
  }
  // Mounts on first use, so a test can still change props and stores before the first render.
  // Every helper that looks something up comes through here and therefore mounts too.
  TestDom& dom() {
    if (!dom_) dom_.emplace(Root);
    return *dom_;
  }
  // The signals in these props are Root's only after the first render, so call dom() or a helper
  // that mounts before reading them.
  const BrainrotCardsPopupProps& p() const { return host_.props; }
  std::optional<veltra::ElementId> find(std::string_view test_id) {
    return dom().find_by_attribute("data-app-test", test_id);
  }
  void click(std::string_view test_id) {
    auto e = find(test_id);
    // A failed ASSERT leaves only this helper: the test is marked failed but its next lines still
    // run.
    ASSERT_TRUE(e) << test_id;
    dom().click(*e);
  }
  void type(std::string text) {
    auto e = find("gift-recipient-search");
    ASSERT_TRUE(e);
    dom().input(*e, std::move(text));
  }
  std::string text_of(std::string_view test_id) {
    auto e = find(test_id);
    // A missing element gives a marker text, so a comparison fails with a readable value instead
    // of dereferencing an empty optional.
    return e ? dom().text(*e) : "<none>";
  }
  // The shown tiles' test ids, in order.
  std::vector<std::string> tiles() {
    std::vector<std::string> out;
    auto grid = find("brainrot-grid");
    if (!grid) return out;
    // Reads the attribute of each direct child without a check, so the grid may hold nothing but
    // elements with a test id.
    for (const auto& child : veltra::testing::element_children(dom().node(*grid)))
      out.push_back(*child->attribute("data-app-test"));
    return out;
  }
  std::vector<std::string> recipients() {
    std::vector<std::string> out;
    auto list = find("gift-recipients");
    if (!list) return out;
    for (const auto& child : veltra::testing::element_children(dom().node(*list)))
      out.push_back(*child->attribute("data-app-test"));
    return out;
  }
  // Holds one normal copy of each of the first `n` Common cards.
  static void own_commons(std::uint32_t n) {
    economy::CardHoldings held;
    // Ids run from 16 up: own_commons(10) holds cards 16 to 25, one copy each, which makes ten
    // stacks and two pages. The whole holdings map is replaced, not added to.
    for (std::uint32_t i = 0; i < n; ++i) held[static_cast<std::int32_t>(16 + i)] = 1;
    economy::BRAINROT_OWNERSHIP.set(held);
  }
  // The recipient step with card 5 staged.
  void open_step() {
    // Replaces the holdings with the single card 5, so its tile is on the first page whatever the
    // sort. Members or DM records a test needs are written before this call, as it mounts the
    // sheet.
    economy::BRAINROT_OWNERSHIP.set({{5, 1}});
    dom();
    click("brainrot-card-5");
  }

  Host host_;
  std::optional<TestDom> dom_;
};

TEST_F(CardsPopup, NineCardsAPageAndThePagerOnlyPastNine) {
  dom();
  EXPECT_EQ(text_of("brainrot-no-cards"),
            "You don't own any Brainrots yet \u2014 open a lootbox to get some.");
  EXPECT_TRUE(dom().find_by_text("0 owned options"));
  EXPECT_FALSE(find("brainrot-pager"));

  // Nine stacks fill one page exactly, the last count without a pager; the tenth below brings it
  // in.
  own_commons(9);
  dom().settle();
  EXPECT_EQ(tiles().size(), 9u);
  EXPECT_FALSE(find("brainrot-pager"));

  own_commons(10);
  dom().settle();
  EXPECT_EQ(text_of("brainrot-page-indicator"), "Page 1 of 2");
  EXPECT_EQ(dom().style(*find("brainrot-page-prev"), "opacity"), "0.35");
  click("brainrot-page-next");
  EXPECT_EQ(p().cards_page.peek(), 1u);
  EXPECT_EQ(tiles().size(), 1u);
  EXPECT_EQ(text_of("brainrot-page-indicator"), "Page 2 of 2");
  // On the last page, next and last are dimmed but still in the tree, so they can be clicked, and
  // the click must leave the page at 1.
  for (const char* id : {"brainrot-page-next", "brainrot-page-last"}) {
    EXPECT_EQ(dom().style(*find(id), "opacity"), "0.35") << id;
    EXPECT_EQ(dom().style(*find(id), "cursor"), "not-allowed") << id;
    click(id);
    EXPECT_EQ(p().cards_page.peek(), 1u) << id;
  }
  click("brainrot-page-first");
  EXPECT_EQ(p().cards_page.peek(), 0u);

  // With ten stacks the last page is index 1, so a wanted 7 is drawn as page 2 while the signal
  // keeps 7. Prev counts from the drawn page, 1 - 1 = 0; counting from the signal would give 6.
  p().cards_page.set(7);
  dom().settle();
  EXPECT_EQ(text_of("brainrot-page-indicator"), "Page 2 of 2") << "clamped when shown";
  EXPECT_EQ(p().cards_page.peek(), 7u) << "not written back";
  click("brainrot-page-prev");
  EXPECT_EQ(p().cards_page.peek(), 0u) << "from the shown page";
}

TEST_F(CardsPopup, BothStacksOfACardShowAndTheSortReversesTheList) {
  // Three card ids make four stacks, because card 3 has both a golden and a normal one. The golden
  // stack sorts first and the normal one of the same card only third, so stacks are ranked one by
  // one and not by card.
  economy::BRAINROT_OWNERSHIP.set({{3, 3}, {20, 1}, {1, 2}});
  economy::BRAINROT_GOLDEN.set({{3, 2}});
  dom();
  EXPECT_EQ(tiles(), (std::vector<std::string>{"brainrot-card-3-gold", "brainrot-card-1", "brainrot-card-3",
                                               "brainrot-card-20"}));
  EXPECT_TRUE(dom().find_by_text("4 owned options"));
  const auto gold = find("brainrot-card-3-gold");
  EXPECT_EQ(dom().style(*gold, "border"), "2px solid #FFC107");
  EXPECT_TRUE(dom().find_by_text("GOLD"));
  EXPECT_TRUE(dom().find_by_text("x2"));
  EXPECT_EQ(dom().style(*find("brainrot-card-20"), "border"), "2px solid #3A3D44");
  EXPECT_TRUE(dom().find_by_text("Gold/hour \u2193"));

  click("brainrot-sort");
  EXPECT_FALSE(p().sort_gold_desc.peek());
  EXPECT_TRUE(dom().find_by_text("Gold/hour \u2191"));
  // The exact reverse of the list above, with the two stacks of card 3 changing places as well.
  EXPECT_EQ(tiles(), (std::vector<std::string>{"brainrot-card-20", "brainrot-card-3", "brainrot-card-1",
                                               "brainrot-card-3-gold"}));
}

TEST_F(CardsPopup, GroupCandidatesSkipTheUserDedupeAndKeepSix) {
  // "Sam" and "sam" have no handle and meet on the lower-cased label, so the first stays. The two
  // "Twin" members stay because joe and jim differ, while "Jim" falls to the earlier "jim".
  // "Hannah" is there to match "ann" by label only, as her handle is x.
  group_members::GROUP_MEMBERS.set(
      {{kGroup,
        {member(kSelf, "annself", "Ann Self"), member("tavikaccountid2", "", "Sam"),
         member("tavikaccountid3", "", "sam"), member("tavikaccountid4", "joe", "Twin"),
         member("tavikaccountid5", "jim", "Twin"), member("tavikaccountid6", "Jim", "Jim B"),
         member("tavikaccountid7", "annA", "A"), member("tavikaccountid9", "x", "Hannah"),
         member("tavikaccountid10", "annc", "C"), member("tavikaccountid11", "annd", "D"),
         member("tavikaccountid12", "anne", "E"), member("tavikaccountid13", "annf", "F"),
         member("tavikaccountid14", "anng", "G")}}});
  open_step();
  EXPECT_TRUE(dom().find_by_text("Who do you want to send to?"));
  EXPECT_TRUE(dom().find_by_text("Robot Pianist \u2022 20 gold per hour"));
  EXPECT_EQ(recipients(),
            (std::vector<std::string>{"gift-recipient-Sam", "gift-recipient-joe", "gift-recipient-jim",
                                      "gift-recipient-annA", "gift-recipient-x", "gift-recipient-annc"}));
  // The blanks and capitals check that the search is trimmed and lower-cased. Seven members match
  // "ann", from annA to anng, so anng is the one cut off.
  type("  ANN ");
  EXPECT_EQ(recipients(),
            (std::vector<std::string>{"gift-recipient-annA", "gift-recipient-x", "gift-recipient-annc",
                                      "gift-recipient-annd", "gift-recipient-anne", "gift-recipient-annf"}))
      << "a handle or a label match; the seventh is left out; never the user";
  type("nobody");
  EXPECT_EQ(text_of("gift-no-recipient"), "No matching member in this channel.");
}

TEST_F(CardsPopup, SendNeedsAPickThenGiftsOnceClosesAndKeepsThePage) {
  group_members::GROUP_MEMBERS.set({{kGroup, {member("tavikaccountid2", "bee", "Bee")}}});
  own_commons(10);
  dom();
  click("brainrot-page-next");
  // Card 5 takes the place of card 25, so there are still ten stacks and the second page keeps its
  // single tile.
  economy::BRAINROT_OWNERSHIP.set(
      {{5, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}});
  dom().settle();
  // The tile's id is read from the grid, so the test does not depend on which card sorts last; the
  // gift is later compared with the same id.
  const std::string last_tile = tiles().at(0);
  click(last_tile);
  ASSERT_TRUE(p().staged_card.peek());

  // Send without a pick shows an error and leaves the sheet open with the card staged, so the user
  // can go on from there.
  click("gift-send");
  EXPECT_EQ(text_of("gift-error"), "Pick a recipient first");
  EXPECT_TRUE(p().cards_popup_open.peek());
  type("b");
  EXPECT_FALSE(find("gift-error")) << "typing clears the error";

  click("gift-recipient-bee");
  EXPECT_EQ(text_of("gift-picked"), "Bee@bee\u00d7");
  EXPECT_EQ(dom().style(*find("gift-send"), "opacity"), "1");
  click("gift-send");
  ASSERT_EQ(host_.gifts.size(), 1u);
  EXPECT_EQ(host_.gifts[0].recipient, (GiftRecipient{"tavikaccountid2", "Bee", "bee"}));
  EXPECT_EQ("brainrot-card-" + std::to_string(host_.gifts[0].card.id), last_tile);
  EXPECT_FALSE(p().cards_popup_open.peek());
  EXPECT_FALSE(p().staged_card.peek());
  // Sending clears the staged card but leaves the page alone, which is why the reopened sheet
  // shows page 2.
  EXPECT_EQ(p().cards_page.peek(), 1u);

  // Opened again: the grid, on the same page, with nothing left of the step.
  p().cards_popup_open.set(true);
  dom().settle();
  EXPECT_EQ(text_of("brainrot-page-indicator"), "Page 2 of 2");
}

TEST_F(CardsPopup, ADmPeerComesFromItsNumberOrOnlyFromTheGenesisRecord) {
  host_.props.chat_id = kDm;
  host_.props.is_group = false;
  // With no stored number there is no account id and no profile to look up, so both names come
  // from this record. The blanks around the handle must be gone in the test id.
  api::DmGenesisRecord genesis;
  genesis.set_peer_username(" eight ");
  genesis.set_peer_display("Eight G");
  api::put_dm_genesis(kDm, genesis);
  open_step();
  EXPECT_EQ(recipients(), std::vector<std::string>{"gift-recipient-eight"});
  click("gift-recipient-eight");
  // A peer without an account id can be picked, but Send stays dimmed; clicking it gives the error
  // and hands over no gift.
  EXPECT_EQ(dom().style(*find("gift-send"), "opacity"), "0.45");
  click("gift-send");
  EXPECT_EQ(text_of("gift-error"), "Can't resolve recipient");
  EXPECT_TRUE(host_.gifts.empty());
  click("gift-picked-clear");
  EXPECT_FALSE(find("gift-error"));
  EXPECT_FALSE(find("gift-picked"));

  chat_open::remember_dm_peer_account_number(kDm, 8);
  store::CachedContact profile;
  profile.set_tavikaccountid("tavikaccountid8");
  // The profile gets a display name but no user name, so the label comes from the profile while
  // the handle still comes from the genesis record.
  profile.set_display_name("Eight P");
  api::store_cached_contact(profile);
  click("brainrot-back");
  click("brainrot-card-5");
  EXPECT_EQ(recipients(), std::vector<std::string>{"gift-recipient-eight"});
  EXPECT_TRUE(dom().find_by_text("Eight P")) << "the profile's name first, the genesis handle";
  click("gift-recipient-eight");
  click("gift-send");
  ASSERT_EQ(host_.gifts.size(), 1u);
  EXPECT_EQ(host_.gifts[0].recipient, (GiftRecipient{"tavikaccountid8", "Eight P", "eight"}));

  // The number 8 is still stored, but with both name sources emptied the peer is no longer
  // offered: an account id alone is not enough.
  api::put_dm_genesis(kDm, api::DmGenesisRecord{});
  api::invalidate_profile_cache("tavikaccountid8");
  p().cards_popup_open.set(true);
  dom().settle();
  click("brainrot-card-5");
  EXPECT_EQ(text_of("gift-no-recipient"), "No matching recipient in this chat.");
}

TEST_F(CardsPopup, TheBackdropClosesAndClearsTheStep) {
  group_members::GROUP_MEMBERS.set({{kGroup, {member("tavikaccountid2", "bee", "Bee")}}});
  open_step();
  chat_view::GifSelection gif;
  gif.title = "gif";
  p().staged_media.set(gif);
  dom().settle();
  // The GIF was staged while card 5 already was, so the test goes back and picks the card anew to
  // see the pick clear the GIF.
  click("brainrot-back");
  click("brainrot-card-5");
  EXPECT_FALSE(p().staged_media.peek()) << "a picked card replaces the staged GIF";
  type("be");
  click("brainrot-popup-backdrop");
  EXPECT_FALSE(p().cards_popup_open.peek());
  EXPECT_FALSE(p().staged_card.peek());
  p().cards_popup_open.set(true);
  dom().settle();
  // The grid's title shows that the reopened sheet does not return to the recipient step.
  EXPECT_TRUE(dom().find_by_text("Pick Brainrot"));
}

}  // namespace
}  // namespace tavik::brainrot_cards_popup
