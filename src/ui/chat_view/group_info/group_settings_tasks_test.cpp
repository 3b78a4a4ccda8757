// The group settings tasks against the stand-in: the two optimistic
// switches, the photo, and the invite sheet's add.

#include "src/ui/chat_view/group_info/group_settings_tasks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/group_info/invite_sheet.h"
#include "src/ui/chat_view/group_info/member_tasks.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_switches.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::group_info {
namespace {

using nlohmann::json;

constexpr const char* kGroup = "grp-switch";
constexpr const char* kLinkPath = "/v1/groups/grp-switch/group-link";
constexpr const char* kSearchPath = "/v1/groups/grp-switch/searchable";

// Filled by PreviewProbe on render, so a test body can hand the component's signal to
// change_group_photo.
std::optional<veltra::Signal<std::string>> preview;

// A signal from use_signal belongs to a rendered component, so this empty one exists just to
// create it and keep it alive while dom_ lives.
veltra::Element PreviewProbe() {
  preview = veltra::use_signal(std::string());
  return veltra::empty();
}

class GroupSettingsTasks : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state(std::string("groups/") + kGroup, {{"group_id", kGroup},
                                                           {"name", "Switches"},
                                                           {"searchable", false},
                                                           {"group_link_enabled", false},
                                                           {"tavikaccountid", "tavikaccountid7"}});
    stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {kGroup}}});
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name("Switches");
    groups_api::USER_GROUPS.set({row});
    dom_.emplace(PreviewProbe);
  }
  void TearDown() override {
    dom_.reset();
    preview.reset();
    // The inspection state is global, so it is cleared here; otherwise a test that sets it would
    // keep later tests from sending.
    le_mode::LE_INSPECTING.set(std::nullopt);
    api::StandInTest::TearDown();
  }

  const wire::UserGroupRecord& row() { return groups_api::USER_GROUPS.peek().at(0); }
  // Looks for the text as a quoted JSON string inside the scripts the document was given, which is
  // why the text is dumped before the search.
  bool toasted(std::string_view text) {
    for (const auto& script : dom_->document().scripts()) {
      if (script->source().find(json(std::string(text)).dump()) != std::string::npos) return true;
    }
    return false;
  }
  // The count grows over the whole test, so later expectations include earlier requests.
  std::size_t sent(const char* path) { return stand_in().requests("chat_api", path).size(); }

  std::optional<veltra::testing::TestDom> dom_;
};

TEST_F(GroupSettingsTasks, TheLinkSwitchTakesTheServersValueOrPutsThePreviousBack) {
  run(set_group_link_enabled(kGroup, true, false));
  ASSERT_EQ(sent(kLinkPath), 1u);
  EXPECT_EQ(json::parse(stand_in().requests("chat_api", kLinkPath)[0]["body_text"].get<std::string>()),
            json({{"group_link_enabled", true}}));
  EXPECT_TRUE(row().group_link_enabled());
  EXPECT_FALSE(toasted(kGroupLinkFailedText));

  // A refusal: the previous value is back, one toast.
  stand_in().add_fault({{"path", kLinkPath}, {"status", 500}, {"count", 1}});
  // The wanted value false never reaches the row: the 500 leaves no answer, so the previous true
  // is written.
  run(set_group_link_enabled(kGroup, false, true));
  EXPECT_TRUE(row().group_link_enabled());
  EXPECT_TRUE(toasted(kGroupLinkFailedText));

  // During an inspection nothing is sent and the switch reverts.
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  run(set_group_link_enabled(kGroup, true, false));
  // The two requests are the accepted one and the refused one above; the inspection adds none.
  EXPECT_EQ(sent(kLinkPath), 2u) << "no request while inspecting";
  // The row was true before this call, so false shows that the previous value was really written
  // and not just left alone.
  EXPECT_FALSE(row().group_link_enabled());
}

TEST_F(GroupSettingsTasks, SearchabilityAnswersPassTheRevisionGate) {
  run(set_group_searchable(kGroup, true, false));
  ASSERT_EQ(sent(kSearchPath), 1u);
  EXPECT_TRUE(row().searchable());
  const std::int64_t applied = group_lifecycle::SEARCHABILITY_REPORTS.peek().at(kGroup).revision;
  EXPECT_GT(applied, 0);

  // An answer older than what the gate holds is not applied.
  auto rows = groups_api::USER_GROUPS.peek();
  // Raises the revision held by the local row far above the server's, so that the next answer
  // arrives as an outdated one.
  rows[0].set_searchability_revision(1000);
  groups_api::USER_GROUPS.set(rows);
  run(set_group_searchable(kGroup, false, true));
  // The server accepted false, yet the row keeps true. The previous value passed in is also true,
  // so the missing toast below is what tells a refused revision from a failure.
  EXPECT_TRUE(row().searchable()) << "revision " << applied + 1 << " is older than 1000";
  EXPECT_FALSE(toasted(kSearchableFailedText));

  // A failure puts the previous value back while the group is known here.
  stand_in().add_fault({{"path", kSearchPath}, {"status", 503}, {"count", 1}});
  run(set_group_searchable(kGroup, true, false));
  // The row held true until now, so false can come only from the restored previous value.
  EXPECT_FALSE(row().searchable());
  EXPECT_TRUE(toasted(kSearchableFailedText));
}

TEST_F(GroupSettingsTasks, SwitchAnswersThatAreNotTheRecordAreFailures) {
  // In turn: no JSON at all, an array in place of an object, no searchable key, a pending that
  // isn't a boolean, and a revision that isn't a whole number.
  for (const char* text : {"", "[]", "{\"group_link_enabled\":1}", "{\"searchable\":true,\"pending\":\"no\"}",
                           "{\"searchable\":true,\"searchability_revision\":1.5}"}) {
    EXPECT_FALSE(groups_api::parse_searchability_answer(text)) << text;
  }
  // An answer of false must stay distinct from no answer, since only the latter makes the switch
  // fall back.
  EXPECT_EQ(groups_api::parse_group_link_answer("{\"group_link_enabled\":false}"), false);
  EXPECT_FALSE(groups_api::parse_group_link_answer("{\"group_link_enabled\":null}"));
  // The reply is valid JSON but lacks the group_link_enabled key, so it must end like a failed
  // request, toast included.
  stand_in().add_fault({{"path", kLinkPath}, {"body", "{\"enabled\":true}"}, {"count", 1}});
  run(set_group_link_enabled(kGroup, true, false));
  EXPECT_FALSE(row().group_link_enabled());
  EXPECT_TRUE(toasted(kGroupLinkFailedText));
}

TEST_F(GroupSettingsTasks, APhotoPickCancelledFailedOrStaged) {
  // Plays the page's part: whatever script is evaluated during the run gets this answer. The hook
  // is emptied afterwards so that it can't reply to later scripts.
  auto pick = [this](json answer) {
    dom_->document().on_evaluate([answer](veltra::testing::FakeScript& script) { script.page_send(answer); });
    run(change_group_photo(kGroup, "group-photo-picker-input-grp-switch", *preview));
    dom_->document().on_evaluate({});
  };
  pick("");
  EXPECT_EQ(preview->peek(), "");
  EXPECT_TRUE(api::load_outbox().empty());
  EXPECT_FALSE(toasted(kGroupPhotoFailedText)) << "cancelling is silent";

  // An answer starting with "ERR:" arrives as a staging error other than "cancelled", so it takes
  // the path that tells the user, and nothing is queued.
  pick("ERR:idb_open_timeout");
  EXPECT_TRUE(toasted(kGroupPhotoFailedText));
  EXPECT_TRUE(api::load_outbox().empty());

  const std::string id = "0123456789abcdef0123456789abcdef";
  // The page reports staged files as JSON text, so the array is dumped to a string before it is
  // sent.
  pick(json::array({{{"id", id},
                     {"mime", "image/png"},
                     {"file_name", "g.png"},
                     {"byte_size", 10},
                     {"preview_url", "blob:veltra://index.html/3"}}})
           .dump());
  EXPECT_EQ(preview->peek(), "blob:veltra://index.html/3");
  const auto entries = api::load_outbox();
  ASSERT_EQ(entries.size(), 1);
  // The photo waits in the same outbox as messages, with the "group-photo:" key where a channel id
  // would stand.
  EXPECT_EQ(entries[0].channel_id(), std::string("group-photo:") + kGroup);
}

TEST_F(GroupSettingsTasks, ASecondAddFromTheSheetWhileOneRunsSendsNothing) {
  const std::string members = std::string("/v1/groups/") + kGroup + "/members";
  // Holds the first POST for 200 ms so that the second tap surely falls while the add is still
  // running.
  stand_in().add_fault(
      {{"path", members}, {"method", "POST"}, {"action", "delay"}, {"delay_ms", 200}, {"count", 1}});
  on_invite_row(kGroup, "tavikaccountid8", "Casey", true);
  EXPECT_FALSE(invite_add_running(kGroup, "tavikaccountid8")) << "a member's row adds nothing";
  on_invite_row(kGroup, "tavikaccountid9", "Dee", false);
  on_invite_row(kGroup, "tavikaccountid9", "Dee", false);
  // The add runs in the background, so the test waits for its running mark to drop, for 10 seconds
  // at the most, before it counts requests.
  ASSERT_TRUE(veltra::testing::run_until([] { return !invite_add_running(kGroup, "tavikaccountid9"); },
                                         std::chrono::seconds(10)));
  std::size_t adds = 0;
  // Requests of other methods may reach the same path, so only POSTs count as adds.
  for (const json& r : stand_in().requests("chat_api", members))
    if (r["method"] == "POST") ++adds;
  EXPECT_EQ(adds, 1u);
}

}  // namespace
}  // namespace tavik::chat_view::group_info
