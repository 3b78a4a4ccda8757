// The card popup over the chat screen: what it shows of a card, how it
// closes, and which pictures and colours it lets into the page.
#include "src/ui/chat_view/brainrot_cards_popup/brainrot_card_popup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/brainrot_cards_popup/brainrot_cards_popup.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::brainrot_cards_popup {
namespace {

using veltra::testing::TestDom;

// The shown-card signal as the chat view holds it, kept for the test.
std::optional<veltra::Signal<OptionalCard>> shown_card;

// Plays the chat view's part: it makes the signal, renders the popup from it and leaves a handle
// in the global. A test must build its TestDom with this root before it touches shown_card, which
// is empty until the first render.
veltra::Element CardPopupRoot() {
  shown_card = veltra::use_signal(OptionalCard());
  return brainrot_card_popup(*shown_card);
}

class BrainrotCardPopupTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // The test's dom is a local of its body and already gone by now, so the handle is dropped
    // rather than left for the next test.
    shown_card.reset();
    app_client_store::testing::start_fresh_account();
  }
  // A card with each shown field filled in; tests change single fields to reach the edge cases.
  static brainrot_catalog::BrainrotCatalogEntry card() {
    brainrot_catalog::BrainrotCatalogEntry c;
    c.name = "Tralalero Tralala";
    c.badge = "GOLD";
    c.colour = "#FFC107";
    c.acquisition = "Lootbox";
    c.sprite_url = "https://cdn.example/t.webp";
    c.gold_per_hour = 1500;
    c.id = 7;
    c.quantity = 3;
    return c;
  }
  // Settles the dom after the change, so a caller can look up the popup's parts straight away.
  static void show(TestDom& dom, const brainrot_catalog::BrainrotCatalogEntry& c) {
    shown_card->set(c);
    dom.settle();
  }
  // Empty when the part isn't on the page, which the tests use to check that something is not
  // drawn.
  static std::optional<veltra::ElementId> part(TestDom& dom, std::string_view name) {
    return dom.find_by_attribute("data-app-test", name);
  }
};

TEST_F(BrainrotCardPopupTest, ShowsTheCardAboveTheMenus) {
  TestDom dom(CardPopupRoot);
  // The signal starts without a card, so nothing may be drawn yet.
  EXPECT_FALSE(part(dom, "brainrot-card-popup"));
  show(dom, card());
  const auto popup = part(dom, "brainrot-card-popup");
  ASSERT_TRUE(popup);
  EXPECT_EQ(dom.style(*popup, "z-index"), "5200");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-name")), "Tralalero Tralala");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-rarity")), "GOLD");
  // 1500 is shortened to thousands with two decimals; the next test covers a rate below a
  // thousand, which is written out in full.
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-rate")), "1.50K gold per hour");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-owned")), "x3");
  EXPECT_NE(dom.html(*popup).find("src=\"https://cdn.example/t.webp\""), std::string::npos);
  EXPECT_EQ(dom.style(*part(dom, "brainrot-card-name"), "overflow-wrap"), "anywhere");
  EXPECT_EQ(dom.style(*part(dom, "brainrot-card"), "overflow-y"), "auto");
}

// An empty badge must remove the pill altogether, not leave an empty coloured one, while a
// quantity of zero is still written out.
TEST_F(BrainrotCardPopupTest, NoPillWithoutRarityAndNoneOwnedReadsX0) {
  TestDom dom(CardPopupRoot);
  auto c = card();
  c.badge = "";
  c.quantity = 0;
  c.gold_per_hour = 950;
  show(dom, c);
  EXPECT_FALSE(part(dom, "brainrot-card-rarity"));
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-rate")), "950 gold per hour");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-owned")), "x0");
}

// The card lies inside the backdrop, so a click on it must not count as a click on the backdrop.
TEST_F(BrainrotCardPopupTest, TheCardKeepsItOpenTheBackdropAndCloseDoNot) {
  TestDom dom(CardPopupRoot);
  show(dom, card());
  dom.click(*part(dom, "brainrot-card"));
  dom.click(*part(dom, "brainrot-card-name"));
  EXPECT_TRUE(shown_card->peek());
  dom.click(*part(dom, "brainrot-card-close"));
  EXPECT_FALSE(shown_card->peek());
  EXPECT_FALSE(part(dom, "brainrot-card-popup"));
  // Shown again because "Close" has just emptied the signal, and the backdrop needs an open popup
  // to be tested on.
  show(dom, card());
  dom.click(*part(dom, "brainrot-card-popup"));
  EXPECT_FALSE(shown_card->peek());
}

TEST_F(BrainrotCardPopupTest, OnlySafePicturesAndPlainColoursReachThePage) {
  // Each pair is an address and what must come back: the same text if allowed, "" if refused.
  // "data:text/html" shows that the data scheme alone isn't enough, and the "//" address that a
  // leading slash isn't either.
  const std::pair<const char*, const char*> sprites[] = {
      {"https://cdn.example/a.webp", "https://cdn.example/a.webp"},
      {"appmedia://blob/a", "appmedia://blob/a"},
      {"data:image/png;base64,AA", "data:image/png;base64,AA"},
      {"/assets/brainrots/app-chibi-001.webp", "/assets/brainrots/app-chibi-001.webp"},
      {"/assets/brainrots/../../x", ""},
      {"http://cdn.example/a.webp", ""},
      {"javascript:alert(1)", ""},
      {"data:text/html,<b>", ""},
      {"//evil.example/a.webp", ""},
  };
  for (const auto& [url, allowed] : sprites) EXPECT_EQ(card_sprite_src(url), allowed) << url;

  EXPECT_EQ(card_rarity_colour("#FFC107"), "#FFC107");
  EXPECT_EQ(card_rarity_colour("red; background: url(x)"), "#3A3D44");
  EXPECT_EQ(card_rarity_colour(""), "#3A3D44");

  // The same rule seen from the page: the refused address must not turn up anywhere in the popup's
  // markup, not only be missing from the filter's result.
  TestDom dom(CardPopupRoot);
  auto c = card();
  c.sprite_url = "javascript:alert(1)";
  show(dom, c);
  EXPECT_EQ(dom.html(*part(dom, "brainrot-card-popup")).find("javascript:"), std::string::npos);
}

}  // namespace
}  // namespace tavik::brainrot_cards_popup
