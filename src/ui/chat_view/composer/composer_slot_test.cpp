/*
 * Checks the slot on two levels: the choice alone, as a plain function over hand-built gates, and
 * then the rendered bars in a test DOM. The gate helper builds the inputs for both, and Slot
 * adapts composer_slot to the single props value that TestDom mounts.
 */
#include "src/ui/chat_view/composer/composer_slot.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/composer/composer.h"
#include "src/ui/components/icons.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;

struct SlotProps {
  bool hide_composer = false;
  bool embedded = false;
  PostingGate gate;
  bool operator==(const SlotProps&) const = default;
};

veltra::Element Slot(const SlotProps& p) { return composer_slot(p.hide_composer, p.embedded, p.gate); }

// Fills post_notice even when no locked bar is due, and ties post_kind to `replaced`. A test that
// needs another mix changes the fields afterwards, as the lobby case does.
PostingGate gate(bool peer_blocked_me, std::optional<BlockTag> tag, bool replaced) {
  PostingGate g;
  g.peer_blocked_me = peer_blocked_me;
  if (tag) g.block_notice = BlockNotice{*tag, "notice"};
  g.composer_replaced = replaced;
  g.post_kind = replaced ? 1 : 0;
  g.post_notice = std::string(kLockedChannelNotice);
  return g;
}

class ComposerSlotTest : public ::testing::Test {
 protected:
  // Starting afresh both before and after keeps account state from passing between these tests and
  // others in the same process.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(ComposerSlotTest, TheFirstRuleThatAppliesChoosesTheSlot) {
  struct Case {
    const char* name;
    bool hide;
    PostingGate gate;
    ComposerSlot expected;
  };
  // Has post_kind 1 like a replaced composer, but composer_replaced stays false. The expected
  // Composer shows that the choice follows the flag and not the kind.
  PostingGate lobby = gate(false, std::nullopt, false);
  lobby.post_kind = 1;
  lobby.post_reason = 4;
  lobby.is_lobby_channel = true;
  // Several rows satisfy more than one rule, which is what pins the order. The first meets all
  // four and must give Nothing; the second carries both blocks and must give the peer's bar.
  const Case cases[] = {
      {"hidden, even with a block", true, gate(true, BlockTag::BlockedByMe, true), ComposerSlot::Nothing},
      {"blocked by the peer before by me", false, gate(true, BlockTag::BlockedByMe, false),
       ComposerSlot::BlockedByPeerBar},
      {"blocked by me", false, gate(false, BlockTag::BlockedByMe, true), ComposerSlot::BlockedByMeBar},
      {"replaced: the locked bar", false, gate(false, std::nullopt, true), ComposerSlot::LockedChannelBar},
      {"a group lock keeps the composer (locked)", false, gate(false, BlockTag::GroupLocked, false),
       ComposerSlot::Composer},
      {"an account ban keeps the composer (locked)", false, gate(false, BlockTag::AccountBan, false),
       ComposerSlot::Composer},
      {"the lobby keeps the composer", false, lobby, ComposerSlot::Composer},
      {"nothing applies", false, gate(false, std::nullopt, false), ComposerSlot::Composer},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_composer_slot(c.hide, c.gate), c.expected) << c.name;
}

TEST_F(ComposerSlotTest, BarsCarryTheirTextFixedIconAndInset) {
  struct Case {
    PostingGate gate;
    const char* test_id;
    const char* text;
    components::Icon icon;
  };
  // Replaces the helper's default notice, so the locked bar passes only if it shows the gate's own
  // text and not a fixed one.
  PostingGate community = gate(false, std::nullopt, true);
  community.post_notice = std::string(kSearchableCommunityNotice);
  const Case cases[] = {
      {gate(true, std::nullopt, false), "chat-blocked-by-peer-bar", "The other party has blocked you.",
       components::Icon::Blocked},
      {gate(false, BlockTag::BlockedByMe, false), "chat-blocked-by-me-bar", "You have blocked this user.",
       components::Icon::BlockPerson},
      {community, "chat-locked-channel-bar",
       "You can view this searchable community, but only members with channel permission can post.",
       components::Icon::Padlock},
  };
  // Three bars with two values of embedded make six renders, since the inset must reach each bar.
  for (bool embedded : {false, true}) {
    for (const Case& c : cases) {
      TestDom dom(Slot, SlotProps{.hide_composer = false, .embedded = embedded, .gate = c.gate});
      auto bar = dom.find_by_attribute("data-app-test", c.test_id);
      // ASSERT ends the test here when the bar is absent, before *bar is dereferenced below.
      ASSERT_TRUE(bar) << c.test_id;
      EXPECT_EQ(dom.text(*bar), c.text);
      const std::string html = dom.html(*bar);
      // Looks only for the icon's inner shapes, so the check does not depend on the markup around
      // them.
      EXPECT_NE(html.find(components::icon_shapes(c.icon).shapes), std::string::npos) << html;
      EXPECT_EQ(dom.style(*bar, "padding-bottom"),
                embedded
                    ? "calc(0px + 14px)"
                    : "calc(var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px)) + 14px)");
      EXPECT_EQ(dom.style(*bar, "border-top"), "0.5px solid var(--tc-separator)");
    }
  }
  // This gate would earn a bar by any of its three rules, so an output of just the placeholder
  // shows that hide_composer wins in rendering too.
  TestDom hidden(Slot, SlotProps{.hide_composer = true, .gate = gate(true, BlockTag::BlockedByMe, true)});
  EXPECT_EQ(hidden.html(), "<!---->") << "only the placeholder";
}

// Tests the inset by itself as well, because the header offers it for use outside the bars.
TEST_F(ComposerSlotTest, TheBottomInset) {
  EXPECT_EQ(bottom_inset(true), "0px");
  EXPECT_EQ(bottom_inset(false), "var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px))");
}

}  // namespace
}  // namespace tavik::chat_view
