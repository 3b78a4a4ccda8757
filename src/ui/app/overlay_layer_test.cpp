/*
 * Mounts the whole application shell in a test DOM and recognises overlays by their position among
 * the page's roots. A test sets the global signals that an overlay follows, lets the DOM settle
 * and then looks at which roots hold an element. A closed overlay still has a root node, only not
 * an element, which is why positions can be compared at all.
 */
#include "src/ui/app/overlay_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/app_shell.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/calls/call_state.h"
#include "src/ui/components/server_card/server_card_signal.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/time.h"

namespace tavik::app {
namespace {

using veltra::testing::TestDom;

class OverlayLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    // Mounted after the account reset, so the first render already sees clean global state.
    dom_.emplace(AppShellAt, AppShellAtProps{AppScreen{screens::Home{HomeTab::Chats}}});
  }
  void TearDown() override {
    // The page is taken down before the reset, so no mounted component reacts to signals changing
    // under it.
    dom_.reset();
    app_client_store::testing::start_fresh_account();
  }
  // The 1-based positions of the page's roots that show something, after
  // the three style sheets and the frame.
  std::vector<std::size_t> showing_slots() const {
    // Positions count from 1 while the index counts from 0: the loop starts at index 4, the first
    // root after the frame, and reports it as 5.
    std::vector<std::size_t> slots;
    const auto roots = dom_->tree().root().children();
    for (std::size_t i = 4; i < roots.size(); ++i)
      if (roots[i]->is_element()) slots.push_back(i + 1);
    return slots;
  }
  template <typename F>
  void act(F fn) {
    fn();
    // A changed signal reaches the page only after the pending renders have run. Without this step
    // the checks would look at the page as it was before.
    dom_->settle();
  }

  // Optional, so that SetUp can build it after the account reset and TearDown can destroy it
  // before the next one.
  std::optional<TestDom> dom_;
};

TEST_F(OverlayLayerTest, EachNoticeShowsInItsOwnSlotInPageOrder) {
  // The expected positions follow the pushes in append_overlay_layer. The moderation notice is the
  // third push and comes after the three style sheets and the frame, so it is root 4 + 3 = 7.
  // Positions 11 and 15, the role sync failure and the channel creation notice, are not raised by
  // any row.
  const struct {
    const char* what;
    std::function<void()> raise;
    std::function<void()> lower;
    std::vector<std::size_t> slots;
  } cases[] = {
      {"the group card",
       [] {
         components::SERVER_CARD.set(components::ServerCardTarget{"g1", "Walkers", ""});
       },
       [] { components::SERVER_CARD.set(std::nullopt); },
       {5, 6}},  // its backdrop, then the card
      {"the moderation notice",
       [] { ui_flags::MODERATION_NOTICE_OPEN.set(true); },
       [] { ui_flags::MODERATION_NOTICE_OPEN.set(false); },
       {7}},
      {"the upload limit",
       [] { ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.set(true); },
       [] { ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.set(false); },
       {8}},
      {"the sign-in preparation",
       [] { ui_flags::SIGN_IN_PREPARATION_OPEN.set(true); },
       [] { ui_flags::SIGN_IN_PREPARATION_OPEN.set(false); },
       {9}},
      {"the DM notice",
       [] { ui_flags::DM_RESOLVE_NOTICE.set("We couldn't open this chat."); },
       [] { ui_flags::DM_RESOLVE_NOTICE.set(std::nullopt); },
       {10}},
      {"a report result",
       [] {
         ui_flags::REPORT_RESULT.set(ui_flags::ReportResult{"Reported", "Thanks"});
       },
       [] { ui_flags::REPORT_RESULT.set(std::nullopt); },
       {12}},
      {"a group lock",
       [] {
         ui_flags::GROUP_LOCK_NOTICE.set(ui_flags::GroupLockNotice{
             .appeal = {}, .group_id = "g", .group_name = "Walkers", .group_handle = ""});
       },
       [] { ui_flags::GROUP_LOCK_NOTICE.set(std::nullopt); },
       {13}},
      {"a censored message",
       [] {
         ui_flags::CENSOR_NOTICE.set(ui_flags::CensorNotice{.appeal = {}, .chat_id = "c", .message_id = 4});
       },
       [] { ui_flags::CENSOR_NOTICE.set(std::nullopt); },
       {14}},
  };
  // Counted while everything is closed: together with the empty list on the next line, this shows
  // that closed overlays keep their nodes instead of being left out.
  EXPECT_EQ(dom_->tree().root().children().size(), kShellRootNodes);
  EXPECT_TRUE(showing_slots().empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    act(c.raise);
    EXPECT_EQ(showing_slots(), c.slots);
    // Nothing is checked right after lowering, but a notice that stayed open would appear as an
    // extra slot in the next row, or in the check of two notices after the loop.
    act(c.lower);
  }
  // Two at once both show, the later slot above.
  act([] {
    ui_flags::DM_RESOLVE_NOTICE.set("We couldn't open this chat.");
    ui_flags::REPORT_RESULT.set(ui_flags::ReportResult{"Reported", "Thanks"});
  });
  // Slot 11 lies between the two and stays out of the list, since its overlay is closed.
  EXPECT_EQ(showing_slots(), (std::vector<std::size_t>{10, 12}));
}

TEST_F(OverlayLayerTest, AScreenChangeKeepsAnOpenGroupCardAndItsEdit) {
  act([] { components::SERVER_CARD.set(components::ServerCardTarget{"g1", "Walkers", ""}); });
  // Edit mode is state inside the card, not part of the target set above. It would be lost if the
  // screen change mounted the card anew, so the text "Editing" serves as the witness.
  dom_->click(*dom_->find_by_text("Edit"));
  ASSERT_TRUE(dom_->find_by_text("Editing"));
  // The tab bar's Settings entry (Home, Chats, Brainrots, Settings).
  const auto kids = veltra::testing::element_children(dom_->node(*dom_->find_by_id("app-frame")));
  // The bar is the second child of the frame's second child. at() throws if the layout has fewer
  // children, so a changed frame fails the test instead of reading past the end.
  const auto bar = veltra::testing::element_children(*veltra::testing::element_children(*kids.at(1)).at(1));
  dom_->click(bar.at(3)->id());
  // Makes sure that the click really changed the screen. Otherwise the checks below would hold
  // simply because nothing had happened.
  ASSERT_TRUE(dom_->find_by_id("screen-contacts"));
  EXPECT_TRUE(dom_->find_by_text("Editing")) << "the card kept its state";
  EXPECT_EQ(showing_slots(), (std::vector<std::size_t>{5, 6}));
}

TEST_F(OverlayLayerTest, NoCallLayerShowsInLawEnforcementMode) {
  // Raises the ring screen, the call notice and the full-room notice together, so that one switch
  // of the mode can be checked against all three.
  const auto ring = [] {
    calls::CALL_RING_STARTED_AT_MS.set(veltra::wall_clock_unix_ms());
    calls::CALL_STATE.set(calls::call_states::Incoming{{.call_id = "c1",
                                                        .channel_id = "dm1",
                                                        .title = "Drew Lane",
                                                        .room_id = "",
                                                        .mode = calls::CallMode::Video1on1}});
    calls::CALL_NOTICE.set("Joining the call \u2014 one moment.");
    calls::CALL_ROOM_FULL.set(calls::RoomFull{});
  };
  act(ring);
  // All three must be visible first, or their absence in the second half would prove nothing.
  EXPECT_TRUE(dom_->find_by_id("call-ring-screen"));
  EXPECT_TRUE(dom_->find_by_attribute("data-modal", "call-notice"));
  EXPECT_TRUE(dom_->find_by_attribute("data-modal", "call-room-full"));

  // The call signals keep their values and only the mode changes, so it alone accounts for the
  // three disappearing.
  act([] { le_mode::LE_SESSION_ACTIVE.set(true); });
  EXPECT_FALSE(dom_->find_by_id("call-ring-screen"));
  EXPECT_FALSE(dom_->find_by_attribute("data-modal", "call-notice"));
  EXPECT_FALSE(dom_->find_by_attribute("data-modal", "call-room-full"));
  act([] { le_mode::LE_SESSION_ACTIVE.set(false); });
}

}  // namespace
}  // namespace tavik::app
