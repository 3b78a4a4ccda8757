// The Home chat's New Group and Join Group dialogs as the user meets them,
// and the actions behind them and the Add Friend dialog's, against the
// stand-in.

#include "src/ui/chat_view/home_menu/new_chat_dialogs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/models/uuid_text.h"
#include "src/ui/chat_list/chat_list_stores/home_country.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/home_menu/add_friend_dialog.h"
#include "src/ui/chat_view/home_menu/new_chat_actions.h"
#include "src/ui/chat_view/home_menu/testing/home_menu_probe.h"
#include "src/ui/chat_view/staged_uploads/staged_uploads.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::home_menu {
namespace {

using nlohmann::json;
using testing::HomeMenuProbe;
using testing::probed_menu;
using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid7";  // the stand-in fixture's account
constexpr const char* kStagedId = "0123456789abcdef0123456789abcdef";

class NewChatDialogs : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // The push hook is replaced by a recorder before the view mounts, so each push a test causes
    // is counted in pushes_.
    app_switches::install_user_state_push([this] { on_push(); });
    dom_.emplace(HomeMenuProbe, testing::HomeMenuProbeProps{});
    // A discarded photo's staged bytes are deleted in the page.
    dom().document().on_evaluate([](veltra::testing::FakeScript& script) {
      // Answers only the script that deletes staged bytes; other scripts get no reply from this
      // handler.
      if (script.source().find("deleteAttachRaw") != std::string::npos) script.page_return();
    });
  }
  // The view goes first, then the handles to its state. The push hook captures this fixture, so it
  // has to be cleared before the fixture dies, and the dialog flags are process-wide, so a flag
  // left up would open a dialog in the next test.
  void TearDown() override {
    dom_.reset();
    probed_menu.reset();
    app_switches::install_user_state_push({});
    ui_flags::NEW_GROUP_DIALOG_OPEN.set(false);
    ui_flags::JOIN_GROUP_DIALOG_OPEN.set(false);
    ui_flags::ADD_FRIEND_DIALOG_OPEN.set(false);
    api::StandInTest::TearDown();
  }

  TestDom& dom() { return *dom_; }
  const HomeMenuState& s() { return *probed_menu; }

  veltra::ElementId el(std::string_view test_id) {
    auto found = dom().find_by_attribute("data-app-test", test_id);
    EXPECT_TRUE(found) << test_id;
    return *found;
  }
  bool shown(std::string_view test_id) {
    return dom().find_by_attribute("data-app-test", test_id).has_value();
  }

  // Raises the flag directly, as no menu control is part of the probe, and settles so the dialog
  // is rendered before a test looks for its elements.
  void open_new_group() {
    ui_flags::NEW_GROUP_DIALOG_OPEN.set(true);
    dom().settle();
  }
  void open_join() {
    ui_flags::JOIN_GROUP_DIALOG_OPEN.set(true);
    dom().settle();
  }
  // A photo staged as the pick leaves it: its preview, the item, and its
  // outbox entry under the form.
  void stage_photo() {
    // The preview, the staged item and the outbox entry are three separate records of one photo.
    // The item and the entry share kStagedId, which is how a later discard or create can be
    // checked against the outbox.
    s().new_group_photo.set("blob:veltra://index.html/7");
    s().new_group_staged.set(media_upload::PendingAttachment{.id = kStagedId,
                                                             .mime = "image/png",
                                                             .file_name = "p.png",
                                                             .byte_size = 10,
                                                             .preview_url = "blob:veltra://index.html/7"});
    pending_avatar_marker(kStagedId, "new-group-form");
    dom().settle();
  }
  // For a queued photo the channel id holds its owner, not a chat: "new-group-form" while the form
  // has it, "group-photo:" plus the group id once the group is created.
  std::vector<std::string> outbox_owners() {
    std::vector<std::string> owners;
    for (const auto& e : api::load_outbox()) owners.push_back(e.channel_id());
    return owners;
  }

  // What the store held when the user-state push was asked for: by then the
  // pending mark, the row and the owner are all written.
  struct AtPush {
    bool pending = false;
    bool row_unsearchable = false;
    bool owner = false;
  };
  // Takes a snapshot inside the push, since checking after the click could not tell whether the
  // writes came before it. With no row in the store the loop never runs and at_push_ stays all
  // false, so a push sent too early fails the create test. With several rows the last one would
  // win; that test has exactly one.
  void on_push() {
    ++pushes_;
    for (const auto& row : groups_api::USER_GROUPS.peek()) {
      at_push_.pending = group_lifecycle::PENDING_LOCAL_GROUP_CREATES.peek().contains(row.id());
      at_push_.row_unsearchable = !row.searchable();
      at_push_.owner = group_members::is_group_owner(kOwn, row.id());
    }
  }

  // Optional so that a test can end the view early or mount a second one within the same test.
  std::optional<TestDom> dom_;
  int pushes_ = 0;
  AtPush at_push_;
};

TEST_F(NewChatDialogs, TheNewGroupFormFollowsItsFields) {
  open_new_group();
  ASSERT_TRUE(shown("new-group-dialog"));
  EXPECT_EQ(dom().style(el("new-group-create"), "opacity"), "0.6");

  // Three spaces are input but trim to nothing, so the button must keep its disabled look.
  dom().input(el("new-group-name"), "   ");
  EXPECT_EQ(dom().style(el("new-group-create"), "opacity"), "0.6") << "a name of spaces";
  EXPECT_EQ(dom().style(el("new-group-create"), "cursor"), "not-allowed");

  // Ten accented letters take two bytes each in UTF-8, so a byte count would show 20/40 here.
  dom().input(el("new-group-name"), "\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e4\u00f4\u00f6\u00fc");
  EXPECT_EQ(dom().text(el("new-group-name-counter")), "10/40") << "code points, not bytes";
  EXPECT_EQ(dom().style(el("new-group-create"), "opacity"), "1");
  EXPECT_EQ(dom().style(el("new-group-create"), "cursor"), "pointer");

  // Longer input than the fields allow is cut.
  dom().input(el("new-group-name"), std::string(45, 'n'));
  EXPECT_EQ(s().new_group_name.peek(), std::string(40, 'n'));
  // 150 + 30 + 30 makes 210 characters, ten over the limit, so the counter stops at 200/200.
  dom().input(el("new-group-bio"), std::string(150, 'b') + std::string(30, 'x') + std::string(30, 'y'));
  EXPECT_EQ(dom().text(el("new-group-bio-counter")), "200/200");

  EXPECT_TRUE(shown("new-group-photo-hint"));
  EXPECT_EQ(dom().text(el("new-group-photo-hint")), "Tap to add group photo (optional)");
  EXPECT_FALSE(shown("new-group-photo-preview"));
  // The hint and the preview exclude each other: staging a photo swaps one for the other inside
  // the same 84px box, which the image fills.
  stage_photo();
  EXPECT_FALSE(shown("new-group-photo-hint"));
  ASSERT_TRUE(shown("new-group-photo-preview"));
  EXPECT_EQ(dom().attribute(el("new-group-photo-preview"), "src"), "blob:veltra://index.html/7");
  EXPECT_EQ(dom().style(el("new-group-photo-preview"), "width"), "100%");
  EXPECT_EQ(dom().style(el("new-group-photo-preview"), "height"), "100%");
  EXPECT_EQ(dom().style(el("new-group-photo-box"), "width"), "84px");

  // A picked address that is no page-local image is never a source.
  s().new_group_photo.set("javascript:alert(1)");
  dom().settle();
  EXPECT_FALSE(shown("new-group-photo-preview"));
}

// The home country gives the dial index only until the user picks one. The pick of 12 has to hold
// against both a fresh mount and a later change of the home country from 3 to 5, which means it is
// kept outside the view.
TEST_F(NewChatDialogs, AnAddFriendDialPickOutlivesTheViewAndTheHomeCountry) {
  chat_list::HOME_COUNTRY_INDEX.set(3u);
  dom().settle();
  EXPECT_EQ(s().dial_index.peek(), 3u) << "the home country first";
  on_dial_row_pick(s(), 12);
  // Emplacing destroys the old view before it builds the new one, so the second mount inherits no
  // component state. Its render also replaces probed_menu, so s() below reads the new view.
  dom_.emplace(HomeMenuProbe, testing::HomeMenuProbeProps{});  // Home made again
  EXPECT_EQ(s().dial_index.peek(), 12u);
  EXPECT_TRUE(s().dial_picked.peek());
  chat_list::HOME_COUNTRY_INDEX.set(5u);
  dom().settle();
  EXPECT_EQ(s().dial_index.peek(), 12u) << "the home country moves no pick";
}

// Needs no fixture, as these functions depend on their arguments alone.
TEST(NewChatLooks, PreviewSourcesAndButtons) {
  for (const char* ok : {"data:image/png;base64,AA", "blob:veltra://index.html/1", "appmedia://blob/x"})
    EXPECT_TRUE(is_preview_image_source(ok)) << ok;
  // The data: scheme alone is not enough: data:image/png passes above, while data:text/html is
  // refused. The empty string is refused too, so a missing address shows no image.
  for (const char* bad : {"data:text/html,x", "https://x/y.png", "javascript:x", "", "file:///etc/passwd"})
    EXPECT_FALSE(is_preview_image_source(bad)) << bad;
  EXPECT_TRUE(join_enabled(" abc ", false));
  EXPECT_FALSE(join_enabled(" \t ", false));
  // The text is good here, so only the running join can disable the button.
  EXPECT_FALSE(join_enabled("abc", true));
  EXPECT_EQ(join_button_label(true), "Joining\u2026");
  EXPECT_EQ(join_button_label(false), "Join");
}

// Walks one dialog through blank input, bad input, a running join and a cancel, in that order;
// each step starts from the state the one before left.
TEST_F(NewChatDialogs, TheJoinFormFollowsItsInputAndItsJoin) {
  open_join();
  ASSERT_TRUE(shown("join-group-dialog"));
  EXPECT_EQ(dom().attribute(el("join-group-input"), "placeholder"),
            config::app_config().web_front.host + "/g/qrw5sc9xkj");
  dom().input(el("join-group-input"), "    ");
  EXPECT_EQ(dom().style(el("join-group-submit"), "opacity"), "0.6") << "spaces only";
  // The click still reaches the button's handler in the fake DOM, so the absence of an error shows
  // that blank input is turned away before it is checked as a link.
  dom().click(el("join-group-submit"));
  EXPECT_FALSE(shown("join-group-error")) << "a disabled Join does nothing";

  // Not blank, so Join is enabled, but neither a link nor a ten-character code. The error has to
  // come from the local check, which is why no group-links request may appear below.
  dom().input(el("join-group-input"), "hello there");
  dom().click(el("join-group-submit"));
  ASSERT_TRUE(shown("join-group-error"));
  EXPECT_EQ(dom().text(el("join-group-error")), "Enter a valid group link or 10-character code.");
  EXPECT_EQ(dom().style(el("join-group-error"), "color"), "#F87171");
  for (const json& r : stand_in().requests("chat_api"))
    EXPECT_FALSE(r["path"].get<std::string>().starts_with("/v1/group-links/")) << "random text joins nothing";
  dom().input(el("join-group-input"), "hello there!");
  EXPECT_FALSE(shown("join-group-error")) << "typing clears the error";

  // The flag is raised by hand, with no join behind it, so the busy state lasts as long as the
  // test needs.
  s().join_in_flight.set(true);
  dom().settle();
  EXPECT_EQ(dom().text(el("join-group-submit")), "Joining\u2026");
  EXPECT_EQ(dom().style(el("join-group-submit"), "opacity"), "0.6");
  // Tries both ways out of the dialog; the flag and the typed text must survive them.
  dom().click(el("join-group-cancel"));
  dom().click(el("join-group-backdrop"));
  EXPECT_TRUE(ui_flags::JOIN_GROUP_DIALOG_OPEN.peek()) << "closing is ignored while joining";
  EXPECT_EQ(s().join_code_input.peek(), "hello there!");

  s().join_in_flight.set(false);
  dom().settle();
  // With the flag down the same Cancel works again, and it clears the input as well as closing.
  dom().click(el("join-group-cancel"));
  EXPECT_FALSE(ui_flags::JOIN_GROUP_DIALOG_OPEN.peek());
  EXPECT_EQ(s().join_code_input.peek(), "");
}

TEST_F(NewChatDialogs, AValidCodeJoinsAndClosesTheDialog) {
  stand_in().add_fault({{"path", "/v1/group-links/abcdefghjk/join"},
                        {"body", R"({"group":{"group_id":"g-joined","name":"Joined","url_slug":"abcdefghjk",)"
                                 R"("searchable":false,"group_link_enabled":true}})"},
                        {"count", 1}});
  open_join();
  // Surrounding spaces, the scheme and the host must all be dropped: the path expected below
  // contains just abcdefghjk.
  dom().input(el("join-group-input"), "  https://" + config::app_config().web_front.host + "/g/abcdefghjk ");
  dom().click(el("join-group-submit"));
  // The click only starts the join, so the test runs the loop until the dialog closes. The joining
  // flag can be checked at once afterwards, because join_by_link lowers it before it closes the
  // dialog.
  ASSERT_TRUE(veltra::testing::run_until([] { return !ui_flags::JOIN_GROUP_DIALOG_OPEN.peek(); },
                                         std::chrono::seconds(10)));
  EXPECT_FALSE(s().join_in_flight.peek());
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/group-links/abcdefghjk/join").size(), 1u);
}

// The answer is held back for 300 ms, so the join is still waiting when the view is destroyed and
// then resumes with signals that are no longer alive.
TEST_F(NewChatDialogs, AJoinThatEndsAfterTheViewWentTouchesNoViewState) {
  stand_in().add_fault(
      {{"path", "/v1/group-links/abcdefghjk/join"}, {"action", "delay"}, {"delay_ms", 300}, {"count", 1}});
  open_join();
  dom().input(el("join-group-input"), "abcdefghjk");
  dom().click(el("join-group-submit"));
  dom_.reset();  // the Home view goes while the join waits
  // The probe's copy of the state is dropped as well, so the test itself holds no handle to the
  // old view's signals.
  probed_menu.reset();
  EXPECT_TRUE(veltra::testing::run_until(
      [] { return !stand_in().requests("chat_api", "/v1/group-links/abcdefghjk/join").empty(); },
      std::chrono::seconds(10)));
  // The fixture's tear-down waits for the join to end; ending must not crash.
}

// Follows one create from the click to the service: first the local records, then the cleared
// form, then the request.
TEST_F(NewChatDialogs, CreateWritesTheGroupThenTheServiceGetsIt) {
  open_new_group();
  dom().input(el("new-group-name"), "  Weekend Hikers ");
  dom().input(el("new-group-bio"), " Trails on Saturdays ");
  stage_photo();
  dom().click(el("new-group-create"));

  // Nothing is awaited between the click and these checks, so the row, its photo and the push must
  // be in place without an answer from the service.
  const auto& rows = groups_api::USER_GROUPS.peek();
  ASSERT_EQ(rows.size(), 1u);
  const std::string id = rows[0].id();
  EXPECT_TRUE(models::is_canonical_uuid(id)) << id;
  // Index 14 is the first digit of a UUID's third block (8 digits, a dash, 4 digits, a dash),
  // where the version stands; 4 means a random one.
  EXPECT_EQ(id[14], '4');
  EXPECT_EQ(rows[0].name(), "Weekend Hikers");
  EXPECT_EQ(rows[0].bio(), "Trails on Saturdays");
  EXPECT_FALSE(rows[0].searchable());
  EXPECT_EQ(groups_api::GROUP_PHOTOS.peek().at(id), "blob:veltra://index.html/7");
  EXPECT_EQ(pushes_, 1);
  EXPECT_TRUE(at_push_.pending);
  EXPECT_TRUE(at_push_.row_unsearchable);
  EXPECT_TRUE(at_push_.owner);
  // One entry, not two: the form's entry was moved to the new group, so it no longer belongs to
  // the form that has just been cleared.
  EXPECT_EQ(outbox_owners(), (std::vector<std::string>{"group-photo:" + id})) << "the photo is re-keyed";

  // The dialog closed and forgot its fields.
  EXPECT_FALSE(ui_flags::NEW_GROUP_DIALOG_OPEN.peek());
  EXPECT_EQ(s().new_group_name.peek(), "");
  EXPECT_EQ(s().new_group_bio.peek(), "");
  EXPECT_EQ(s().new_group_photo.peek(), std::nullopt);
  EXPECT_EQ(s().new_group_staged.peek(), std::nullopt);

  // The pending mark is removed when the create is done, so waiting for that ensures the request
  // is there to inspect.
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return !group_lifecycle::PENDING_LOCAL_GROUP_CREATES.peek().size(); }, std::chrono::seconds(10)));
  const json posts = stand_in().requests("chat_api", "/v1/groups");
  std::vector<json> creates;
  // Keeps only a POST to exactly /v1/groups, so other requests returned for this path do not count
  // as creates.
  for (const json& r : posts)
    if (r["method"] == "POST" && r["path"] == "/v1/groups")
      creates.push_back(json::parse(r["body_text"].get<std::string>()));
  ASSERT_EQ(creates.size(), 1u);
  // The service receives the id made on this device, so the local row and the service's group are
  // the same group with no id to swap later.
  EXPECT_EQ(creates[0]["group_id"], id);
  EXPECT_EQ(creates[0]["name"], "Weekend Hikers");
  EXPECT_EQ(creates[0]["bio"], "Trails on Saturdays");
  EXPECT_FALSE(creates[0].contains("photo_url")) << "a page-local preview is no address for the service";
}

// Two kinds of refusal: one discards the form and closes the dialog, the other, for a name already
// empty at render, leaves everything as it was.
TEST_F(NewChatDialogs, NothingIsCreatedInLawEnforcementModeOrForABlankName) {
  struct Case {
    bool le;
    const char* name;
    bool empty_at_render;
  };
  // The first case has a good name and fails on the mode alone; the second has the mode off and
  // fails on the name alone. Both pass false for the render state, so the early return tested
  // further down is not what stops them.
  for (const Case c : {Case{true, "Hikers", false}, Case{false, "   ", false}}) {
    le_mode::LE_SESSION_ACTIVE.set(c.le);
    open_new_group();
    s().new_group_name.set(c.name);
    stage_photo();
    // Calls the action directly, since the button for a blank name is disabled and would not get
    // this far.
    on_create_group_submit(s(), c.empty_at_render);
    dom().settle();
    EXPECT_TRUE(groups_api::USER_GROUPS.peek().empty()) << c.name;
    EXPECT_TRUE(outbox_owners().empty()) << "the staged photo is discarded";
    EXPECT_FALSE(ui_flags::NEW_GROUP_DIALOG_OPEN.peek()) << "closes in every case";
    EXPECT_EQ(s().new_group_staged.peek(), std::nullopt);
  }
  // The mode is process-wide: it has to be off for the part below and for the tests that follow.
  le_mode::LE_SESSION_ACTIVE.set(false);

  // A name empty when the dialog rendered: nothing at all, the dialog stays.
  open_new_group();
  // The current name is valid, so only the true passed for the render state can stop the create.
  // The name also has to survive.
  s().new_group_name.set("Typed since");
  on_create_group_submit(s(), true);
  EXPECT_TRUE(ui_flags::NEW_GROUP_DIALOG_OPEN.peek());
  EXPECT_EQ(s().new_group_name.peek(), "Typed since");
  // Covers all three submits of this test: no refusal may push user state.
  EXPECT_EQ(pushes_, 0);
}

// The two ways to close differ: the backdrop keeps the name, the staged item and its outbox entry
// for the next opening, while Cancel clears all three.
TEST_F(NewChatDialogs, CancelDiscardsThePhotoButTheBackdropKeepsIt) {
  open_new_group();
  dom().input(el("new-group-name"), "Hikers");
  stage_photo();
  dom().click(el("new-group-backdrop"));
  EXPECT_FALSE(ui_flags::NEW_GROUP_DIALOG_OPEN.peek());
  EXPECT_EQ(s().new_group_name.peek(), "Hikers");
  EXPECT_TRUE(s().new_group_staged.peek());
  EXPECT_EQ(outbox_owners(), (std::vector<std::string>{"new-group-form"}));

  open_new_group();
  // The card lies within the backdrop, so a click that travelled on from it would close the
  // dialog.
  dom().click(el("new-group-dialog"));
  EXPECT_TRUE(ui_flags::NEW_GROUP_DIALOG_OPEN.peek()) << "a click in the card stays there";
  dom().click(el("new-group-cancel"));
  EXPECT_FALSE(ui_flags::NEW_GROUP_DIALOG_OPEN.peek());
  EXPECT_EQ(s().new_group_name.peek(), "");
  EXPECT_EQ(s().new_group_staged.peek(), std::nullopt);
  EXPECT_TRUE(outbox_owners().empty());
}

TEST_F(NewChatDialogs, AFoundAccountOpensItsChatOrSaysItsIdIsMissing) {
  ui_flags::ADD_FRIEND_DIALOG_OPEN.set(true);
  // The signals are copied as handles, so writes made through the action show up in these
  // variables.
  auto query = s().join_code_input;  // any two text signals of the live view
  auto error = s().join_error;
  query.set("dee");
  std::vector<std::pair<std::string, std::string>> opened;
  veltra::Callback<std::string, std::string> open(
      [&](std::string id, std::string title) { opened.emplace_back(std::move(id), std::move(title)); });

  // No chat was found to open: the action must set the error, leave the dialog up and not call
  // open.
  on_search_result_open(std::nullopt, query, error, open);
  EXPECT_EQ(error.peek(),
            "Can't open this chat \u2014 the result is missing its account id. Please search again.");
  EXPECT_TRUE(ui_flags::ADD_FRIEND_DIALOG_OPEN.peek()) << "the dialog stays open";
  EXPECT_TRUE(opened.empty());

  // The error from the failed attempt and the query "dee" are still set, so the empty values
  // checked below prove that success clears both.
  on_search_result_open(FoundChat{"app-dm:tavikaccountid7-tavikaccountid9", "Dee"}, query, error, open);
  EXPECT_EQ(
      opened,
      (std::vector<std::pair<std::string, std::string>>{{"app-dm:tavikaccountid7-tavikaccountid9", "Dee"}}));
  EXPECT_FALSE(ui_flags::ADD_FRIEND_DIALOG_OPEN.peek());
  EXPECT_EQ(query.peek(), "");
  EXPECT_EQ(error.peek(), "");
}

}  // namespace
}  // namespace tavik::chat_view::home_menu
