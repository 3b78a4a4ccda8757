// The card popup over the chat screen: what it shows of a card, how it
// closes, and which pictures and colours it lets into the page.
#include "src/ui/chat_view/mod/brainrot_card_popup.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/mod/testing/chat_view_probe.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::probed_state;
using veltra::testing::TestDom;

// Mounts the chat view through a probe that exposes its state, so a test can put a card into the
// signal directly instead of clicking through a conversation. Elements are then found by their
// data-app-test name.
class BrainrotCardPopupTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // The test's DOM is already gone here, so the exposed state is dropped before the next test
    // could read it. The account is started afresh on both sides so that stored data does not leak
    // between tests.
    probed_state.reset();
    app_client_store::testing::start_fresh_account();
  }
  static ChatViewProps props() {
    ChatViewProps p;
    p.chat_id = "app-dm:tavikaccountid7-tavikaccountid8";
    p.title = "Eight";
    return p;
  }
  // A card with every shown field filled; tests that need a gap or an edge value change their own
  // copy.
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
  // Call this only after the DOM is built, since the probe fills the state when it is mounted.
  // Settling lets the render caused by the new card finish before anything is looked up.
  static void show(TestDom& dom, const brainrot_catalog::BrainrotCatalogEntry& c) {
    probed_state->composer.shown_brainrot_card.set(c);
    dom.settle();
  }
  // Gives nothing when no element has the name, which is how tests check for absence; where they
  // dereference the result directly, the element is expected to exist.
  static std::optional<veltra::ElementId> part(TestDom& dom, std::string_view name) {
    return dom.find_by_attribute("data-app-test", name);
  }
};

TEST_F(BrainrotCardPopupTest, ShowsTheCardAboveTheMenus) {
  TestDom dom(testing::ChatViewProbe, props());
  // The popup must be absent before a card is set, or finding it afterwards would prove nothing.
  EXPECT_FALSE(part(dom, "brainrot-card-popup"));
  show(dom, card());
  const auto popup = part(dom, "brainrot-card-popup");
  ASSERT_TRUE(popup);
  EXPECT_EQ(dom.style(*popup, "z-index"), "5200");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-name")), "Tralalero Tralala");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-rarity")), "GOLD");
  // From 1000 up the rate is shortened: 1500 / 1000 is written with two decimals as "1.50K".
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-rate")), "1.50K gold per hour");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-owned")), "x3");
  EXPECT_NE(dom.html(*popup).find("src=\"https://cdn.example/t.webp\""), std::string::npos);
  // A long name without spaces must wrap inside the card, and a card taller than the screen must
  // scroll.
  EXPECT_EQ(dom.style(*part(dom, "brainrot-card-name"), "overflow-wrap"), "anywhere");
  EXPECT_EQ(dom.style(*part(dom, "brainrot-card"), "overflow-y"), "auto");
}

TEST_F(BrainrotCardPopupTest, NoPillWithoutRarityAndNoneOwnedReadsX0) {
  TestDom dom(testing::ChatViewProbe, props());
  auto c = card();
  // An empty badge removes the pill element altogether, while a quantity of 0 is still written out
  // as "x0".
  c.badge = "";
  c.quantity = 0;
  // Below 1000 the number is written whole, with no suffix.
  c.gold_per_hour = 950;
  show(dom, c);
  EXPECT_FALSE(part(dom, "brainrot-card-rarity"));
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-rate")), "950 gold per hour");
  EXPECT_EQ(dom.text(*part(dom, "brainrot-card-owned")), "x0");
}

TEST_F(BrainrotCardPopupTest, TheCardKeepsItOpenTheBackdropAndCloseDoNot) {
  TestDom dom(testing::ChatViewProbe, props());
  show(dom, card());
  // Both clicks land inside the backdrop, so they would close the popup if they were allowed to
  // bubble up to it.
  dom.click(*part(dom, "brainrot-card"));
  dom.click(*part(dom, "brainrot-card-name"));
  EXPECT_TRUE(probed_state->composer.shown_brainrot_card.peek());
  dom.click(*part(dom, "brainrot-card-close"));
  EXPECT_FALSE(probed_state->composer.shown_brainrot_card.peek());
  EXPECT_FALSE(part(dom, "brainrot-card-popup"));
  // "Close" emptied the signal, so the card is set again to try the backdrop on its own.
  show(dom, card());
  dom.click(*part(dom, "brainrot-card-popup"));
  EXPECT_FALSE(probed_state->composer.shown_brainrot_card.peek());
}

TEST_F(BrainrotCardPopupTest, OnlySafePicturesAndPlainColoursReachThePage) {
  // Each pair is an address and the expected answer, where "" means refused. The path with ".."
  // starts with the allowed folder but climbs out of it, so a prefix test alone is not enough. An
  // address starting with "//" names another host even though it looks like a local path.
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
  // The address is streamed into the failure message, since a loop would not otherwise tell which
  // pair failed.
  for (const auto& [url, allowed] : sprites) EXPECT_EQ(card_sprite_src(url), allowed) << url;

  EXPECT_EQ(card_rarity_colour("#FFC107"), "#FFC107");
  // The semicolon would end the colour and start a second declaration in the style, so the whole
  // value is replaced by the default.
  EXPECT_EQ(card_rarity_colour("red; background: url(x)"), "#3A3D44");
  EXPECT_EQ(card_rarity_colour(""), "#3A3D44");

  // The checks above call the helpers directly; this one shows that the popup really passes its
  // picture through them.
  TestDom dom(testing::ChatViewProbe, props());
  auto c = card();
  c.sprite_url = "javascript:alert(1)";
  show(dom, c);
  EXPECT_EQ(dom.html(*part(dom, "brainrot-card-popup")).find("javascript:"), std::string::npos);
}

}  // namespace
}  // namespace tavik::chat_view
