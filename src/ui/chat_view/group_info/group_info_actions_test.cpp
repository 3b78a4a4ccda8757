// The Group Info card's actions against the stand-in: the optimistic
// switches, the rules editor, leave and disband, and the agreement.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_view/conversation/testing/chat_fixtures.h"
#include "src/ui/chat_view/group_info/group_dialogs.h"
#include "src/ui/chat_view/group_info/group_info_handlers.h"
#include "src/ui/chat_view/group_info/testing/group_info_probe.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::group_info {
namespace {

using chat_view::testing::wait_for;
using nlohmann::json;
using testing::GroupInfoProbeProps;
using testing::probed_group_info;
using veltra::testing::TestDom;

class GroupInfoActions : public chat_view::testing::GroupOwnerTest {
 protected:
  // The DOM goes first, while the probe's data and the base fixture still exist. The probe is a
  // global, so it is emptied here to keep one test's state out of the next.
  void TearDown() override {
    dom_.reset();
    probed_group_info.reset();
    GroupOwnerTest::TearDown();
  }

  void mount(GroupInfoProbeProps p) {
    dom_.emplace(testing::GroupInfoProbe, std::move(p));
    dom_->settle();
  }
  // An open Group Info tab on the "general" channel of the test group. Tests may change the props
  // before mounting.
  GroupInfoProbeProps group_info_props() {
    GroupInfoProbeProps p;
    p.chat_id = kChannel;
    p.title = "general";
    p.group_id = kGroup;
    p.is_group = true;
    p.open_group_info = true;
    // Counts how often the view is told to go back. The lambda holds this, which stays valid
    // because TearDown destroys the DOM before the fixture.
    p.on_back = [this] { ++backs_; };
    return p;
  }
  const GroupInfoState& s() { return probed_group_info->state; }
  // What the view passes the area of its chat.
  const GroupInfoChat& chat() { return probed_group_info->chat; }
  bool toasted(std::string_view text) { return chat_view::testing::toasted(*dom_, text); }
  static std::size_t sent(const std::string& path) { return stand_in().requests("chat_api", path).size(); }
  // The first group of the user's list, or null once the list is empty, which is how the tests
  // notice that the group is gone. The pointer leads into the signal's current list, so it is
  // fetched anew for each check and not kept.
  static const wire::UserGroupRecord* row() {
    const auto& rows = groups_api::USER_GROUPS.peek();
    return rows.empty() ? nullptr : &rows.front();
  }

  // Optional, so that mount() can build it late and TearDown can destroy it ahead of the fixture's
  // other parts.
  std::optional<TestDom> dom_;
  int backs_ = 0;
};

TEST_F(GroupInfoActions, SwitchesShowTheWishAtOnceThenTheServersValue) {
  mount(group_info_props());
  const std::string link_path = std::string("/v1/groups/") + kGroup + "/group-link";
  const std::string search_path = std::string("/v1/groups/") + kGroup + "/searchable";

  // The second argument says whether the member has the power; with false both switches must do
  // nothing.
  on_group_link_toggle(kGroup, false);
  on_searchable_toggle(kGroup, false);
  EXPECT_FALSE(row()->group_link_enabled()) << "without the power nothing changes";

  on_group_link_toggle(kGroup, true);
  EXPECT_TRUE(row()->group_link_enabled()) << "the wish shows before the answer";
  wait_for([&] { return sent(link_path) == 1; });
  // The condition is never true, so this runs for the full 50 ms and gives the answer time to
  // arrive. The check after it shows that a successful answer does not undo the switch.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(row()->group_link_enabled());

  // The service refuses: the previous value comes back.
  stand_in().add_fault({{"path", link_path}, {"status", 500}, {"count", 1}});
  // The link is on by now, so this toggle wishes it off. The row shows false at once, and the
  // single 500 answer then brings back true.
  on_group_link_toggle(kGroup, true);
  EXPECT_FALSE(row()->group_link_enabled());
  wait_for([&] { return row()->group_link_enabled(); });

  on_searchable_toggle(kGroup, true);
  EXPECT_TRUE(row()->searchable());
  wait_for([&] { return sent(search_path) == 1; });
  EXPECT_EQ(json::parse(stand_in().requests("chat_api", search_path)[0]["body_text"].get<std::string>()),
            json({{"searchable", true}}));
}

TEST_F(GroupInfoActions, RulesEditorSavesAndEmptyRulesRemoveTheEntry) {
  mount(group_info_props());
  const std::string path = std::string("/v1/groups/") + kGroup;
  // Seeds the terms locally, so the editor has something to start from without a request.
  groups_api::GROUP_TERMS.set({{kGroup, "Be kind"}});
  on_edit_group_terms_tap(s(), kGroup);
  EXPECT_EQ(s().editing_field.peek(), kEditingTerms);
  EXPECT_EQ(s().group_terms_edit.peek(), "Be kind") << "the editor starts from the current terms";

  // Saving an empty text removes the map entry instead of storing an empty string, while the
  // service is still sent "terms" as "".
  on_group_terms_input(s(), "");
  on_save_group_terms(s(), kGroup);
  EXPECT_FALSE(groups_api::GROUP_TERMS.peek().contains(kGroup));
  EXPECT_EQ(s().editing_field.peek(), "");
  wait_for([&] { return sent(path) == 1; });
  EXPECT_EQ(json::parse(stand_in().requests("chat_api", path)[0]["body_text"].get<std::string>()),
            json({{"terms", ""}}))
      << "only the terms are sent";

  on_edit_group_terms_tap(s(), kGroup);
  on_group_terms_input(s(), "No spam");
  on_save_group_terms(s(), kGroup);
  EXPECT_EQ(groups_api::GROUP_TERMS.peek().at(kGroup), "No spam");
  // Two requests in all: the emptied terms and the new ones.
  wait_for([&] { return sent(path) == 2; });

  // A member without "Edit welcome lobby" opens no editor.
  group_members::GROUP_OWNER_ID.set({{kGroup, kPeer}});
  // With the peer as owner, the same tap that opened the editor above leaves editing_field empty.
  on_edit_group_terms_tap(s(), kGroup);
  EXPECT_EQ(s().editing_field.peek(), "");
}

TEST_F(GroupInfoActions, DisbandNeedsTheMatchAndLeaveAndDisbandTell) {
  mount(group_info_props());
  on_disband_tap(s());
  EXPECT_TRUE(s().disband_open.peek());
  s().disband_text.set("disband");
  // The match is passed in by the caller. With false there is no request, and the dialog stays
  // open for another try.
  on_disband_confirm(chat(), s(), kGroup, false);
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(sent(std::string("/v1/groups/") + kGroup + "/disband"), 0u) << "a mismatch sends nothing";
  EXPECT_TRUE(s().disband_open.peek());

  // The text is still "disband" here, yet the call goes through: the handler relies on the flag
  // and does not compare the sentence itself. The dialog shuts and the text is cleared before the
  // answer arrives.
  on_disband_confirm(chat(), s(), kGroup, true);
  EXPECT_FALSE(s().disband_open.peek());
  EXPECT_EQ(s().disband_text.peek(), "");
  wait_for([&] { return row() == nullptr; });
  dom_->settle();
  EXPECT_TRUE(toasted(group_lifecycle::kDisbandedText));
  EXPECT_EQ(backs_, 1) << "the view leaves the gone group";

  // Leaving a group the service no longer has fails and says so.
  on_leave_group_tap(chat(), s(), kGroup);
  wait_for([&] { return toasted(group_lifecycle::kLeaveFailedText); });
  // Still 1 from the disband: a failed leave must not navigate away.
  EXPECT_EQ(backs_, 1);
}

TEST_F(GroupInfoActions, LeaveTellsAndGoesBack) {
  // The service has to know the group for the leave to succeed; without it the leave fails, as at
  // the end of the disband test.
  stand_in().put_state(std::string("groups/") + kGroup, {{"group_id", kGroup},
                                                         {"name", "Actions"},
                                                         {"searchable", false},
                                                         {"group_link_enabled", false},
                                                         {"tavikaccountid", "tavikaccountid1"}});
  mount(group_info_props());
  on_leave_group_tap(chat(), s(), kGroup);
  wait_for([&] { return row() == nullptr; });
  dom_->settle();
  EXPECT_TRUE(toasted(group_lifecycle::kLeftText));
  // Leaving is a request on the member's own entry in the group, sent exactly once.
  EXPECT_EQ(sent(std::string("/v1/groups/") + kGroup + "/members/" + kOwn), 1u);
  EXPECT_EQ(backs_, 1);
}

TEST_F(GroupInfoActions, RetryReopensUnagreeOrGrantsAgain) {
  mount(group_info_props());
  // A retry with true brings back the un-agree dialog and withdraws nothing yet; the confirmation
  // below does that.
  on_agreement_retry(s(), kGroup, true);
  EXPECT_TRUE(s().unagree_open.peek());
  on_unagree_confirm(s(), kGroup);
  EXPECT_FALSE(s().unagree_open.peek());
  EXPECT_FALSE(group_members::has_agreed_in_group(kGroup));
  // A retry with false grants the agreement again directly, without a dialog.
  on_agreement_retry(s(), kGroup, false);
  EXPECT_TRUE(group_members::has_agreed_in_group(kGroup)) << "the grant shows at once";
  EXPECT_FALSE(s().unagree_open.peek());
  // Switching the agreement off here withdraws it at once, and the button of the rules card grants
  // it again.
  on_agreement_toggle(kGroup, false);
  EXPECT_FALSE(group_members::has_agreed_in_group(kGroup));
  on_agree_rules_tap(kGroup);
  EXPECT_TRUE(group_members::has_agreed_in_group(kGroup));
}

}  // namespace
}  // namespace tavik::chat_view::group_info
