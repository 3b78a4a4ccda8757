// The tasks behind the Home chat's new-chat dialogs, against the stand-in:
// the new group's photo and the join by link.

#include "src/ui/chat_view/home_menu/new_chat_tasks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::home_menu {
namespace {

using nlohmann::json;

// Ten characters, the length of a group link's code; the faults below are set on the path that
// contains it.
constexpr const char* kCode = "abcdefghjk";

// The dialogs' state as a component keeps it.
std::optional<JoinGroupForm> join_form;
std::optional<NewGroupPhoto> photo_form;

// Creates the signals inside a mounted component, because the tasks check whether they are alive.
// The starting values are chosen to make changes visible: joining is up, the link is filled and
// the error holds "old", so a task that left them alone would be noticed.
veltra::Element FormProbe() {
  join_form = JoinGroupForm{.joining = veltra::use_signal(true),
                            .link = veltra::use_signal(std::string(kCode)),
                            .error = veltra::use_signal(std::string("old"))};
  photo_form = NewGroupPhoto{.preview = veltra::use_signal(std::optional<std::string>()),
                             .staged = veltra::use_signal(std::optional<media_upload::PendingAttachment>())};
  return veltra::empty();
}

class NewChatTasks : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    dom_.emplace(FormProbe);
  }
  // Unmounts first, then drops the handles, so the next test cannot pick up signals of a dead
  // component.
  void TearDown() override {
    dom_.reset();
    join_form.reset();
    photo_form.reset();
    api::StandInTest::TearDown();
  }

  veltra::testing::FakeDocument& page() { return dom_->document(); }

  // A toast reaches the page as a script, so this searches the source of the scripts run so far.
  // The text is searched in its JSON form, quotes included, so it must match a whole string
  // literal and not just part of a longer one.
  bool toasted(std::string_view text) {
    for (const auto& script : page().scripts()) {
      if (script->source().find(json(std::string(text)).dump()) != std::string::npos) return true;
    }
    return false;
  }

  std::optional<veltra::testing::TestDom> dom_;
};

// Each row is one refusal by the service and the text the user should see for it.
TEST_F(NewChatTasks, JoinByLinkSaysWhyEachRefusalFailed) {
  struct Case {
    const char* error;
    int status;
    const char* message;
    const char* expected;
  };
  // Two spaces count as no message, the same as an empty one. The last row has a message the user
  // must not see: an unknown error code gives the general text instead of "Server text.".
  const Case cases[] = {
      {"group_rejoin_cooldown", 403, "Wait 3 days before rejoining.", "Wait 3 days before rejoining."},
      {"group_link_disabled", 403, "Links are off here.", "Links are off here."},
      {"group_link_disabled", 403, "  ", "This group link is disabled \u2014 ask a member to invite you."},
      {"invalid_group_link", 400, "Bad code.", "Bad code."},
      {"invalid_group_link", 400, "", "Enter a valid group link or 10-character code."},
      {"group_link_not_found", 404, "Gone.", "Gone."},
      {"group_link_not_found", 404, "", "That group link was not found."},
      {"something_else", 500, "Server text.", "Couldn\u2019t join \u2014 check the link and try again."},
  };
  for (const Case& c : cases) {
    const JoinGroupForm form = *join_form;
    // The previous row's join lowered the flag, so it is raised again; otherwise the check below
    // would pass without the task doing anything.
    form.joining.set(true);
    // Limited to one request, so a row's answer cannot leak into the next row.
    stand_in().add_fault({{"path", std::string("/v1/group-links/") + kCode + "/join"},
                          {"status", c.status},
                          {"body", {{"error", c.error}, {"message", c.message}}},
                          {"count", 1}});
    ui_flags::JOIN_GROUP_DIALOG_OPEN.set(true);
    run(join_by_link(form, kCode));
    EXPECT_EQ(form.error.peek(), c.expected) << c.error << " " << c.message;
    EXPECT_FALSE(form.joining.peek()) << c.error;
    EXPECT_EQ(form.link.peek(), kCode) << "a refusal keeps the input";
    EXPECT_TRUE(ui_flags::JOIN_GROUP_DIALOG_OPEN.peek());
  }
}

// Covers the two other ways a join ends: success, which clears the form, and being dropped in
// mid-wait.
TEST_F(NewChatTasks, JoinByLinkClosesTheDialogOnSuccessAndLowersTheFlagWhenDropped) {
  stand_in().add_fault({{"path", std::string("/v1/group-links/") + kCode + "/join"},
                        {"body", R"({"group":{"group_id":"g-joined","name":"Joined","url_slug":"abcdefghjk",)"
                                 R"("searchable":false,"group_link_enabled":true}})"},
                        {"count", 1}});
  const JoinGroupForm form = *join_form;
  ui_flags::JOIN_GROUP_DIALOG_OPEN.set(true);
  run(join_by_link(form, kCode));
  EXPECT_FALSE(form.joining.peek());
  EXPECT_FALSE(ui_flags::JOIN_GROUP_DIALOG_OPEN.peek());
  EXPECT_EQ(form.link.peek(), "");
  EXPECT_EQ(form.error.peek(), "");
  EXPECT_TRUE(toasted("Joined \u2014 find it in your Chats."));

  // A join dropped while it waits still lowers the flag.
  stand_in().add_fault({{"path", std::string("/v1/group-links/") + kCode + "/join"},
                        {"action", "delay"},
                        {"delay_ms", 2000},
                        {"count", 1}});
  // The successful join above left the flag down, so it goes up again before the drop is tried.
  form.joining.set(true);
  {
    veltra::TaskScope scope;
    scope.spawn(join_by_link(form, kCode));
    // The condition is never true, so this runs the loop for the full 50 ms. That lets the join
    // start and reach its wait, well short of the 2000 ms answer; the scope then ends and drops
    // it, and the flag is lowered by the guard's destructor.
    veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(form.joining.peek());
}

class NewGroupPhotoPick : public NewChatTasks {
 protected:
  // Runs the pick with the page answering `answer`.
  void pick(json answer) {
    page().on_evaluate([answer](veltra::testing::FakeScript& script) { script.page_send(answer); });
    run(pick_new_group_photo(*photo_form));
    page().on_evaluate({});
  }
};

// An empty answer stands for a closed file chooser.
TEST_F(NewGroupPhotoPick, CancelledChangesNothing) {
  pick("");
  EXPECT_EQ(photo_form->preview.peek(), std::nullopt);
  EXPECT_EQ(photo_form->staged.peek(), std::nullopt);
  EXPECT_TRUE(api::load_outbox().empty());
  // The one script is the staging itself; a toast would be a second. What it received shows that
  // the dialog's own file input was asked.
  EXPECT_EQ(page().scripts().size(), 1u) << "no toast";
  EXPECT_EQ(page().scripts()[0]->received(), (std::vector<json>{"new-group-photo-picker-input"}));
}

// An answer that starts with ERR: is a failure, unlike the empty one: it toasts, yet nothing is
// staged or queued.
TEST_F(NewGroupPhotoPick, AStagingFailureSaysTheImageCouldNotBeSaved) {
  pick("ERR:idb_open_timeout");
  EXPECT_EQ(photo_form->staged.peek(), std::nullopt);
  EXPECT_TRUE(toasted("Group photo failed \u2014 could not save the image on this device."));
  EXPECT_TRUE(api::load_outbox().empty());
}

TEST_F(NewGroupPhotoPick, AStagedImageIsQueuedForTheNewGroupForm) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  // The page answers with text that holds a JSON array, hence the dump; the pick takes its first
  // item.
  pick(json::array({{{"id", id},
                     {"mime", "image/png"},
                     {"file_name", "cat.png"},
                     {"byte_size", 2048},
                     {"preview_url", "blob:veltra://index.html/1"}}})
           .dump());
  ASSERT_TRUE(photo_form->staged.peek());
  EXPECT_EQ(photo_form->staged.peek()->id, id);
  EXPECT_EQ(photo_form->preview.peek(), "blob:veltra://index.html/1");
  const auto entries = api::load_outbox();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].channel_id(), "new-group-form");
  // The entry's body names the staged item by its id, which ties the queued upload to the stored
  // bytes.
  EXPECT_EQ(entries[0].body(), "[pending-avatar:" + id + "]");
}

// Three answers that must not pass as staged files: text that is not JSON, an item whose id is too
// short, and an item with a full 32-digit id but no byte_size.
TEST_F(NewGroupPhotoPick, AMalformedAnswerIsAFailure) {
  for (const std::string& answer :
       {std::string("not json"),
        json::array({{{"id", "short"}, {"mime", "image/png"}, {"byte_size", 1}}}).dump(),
        json::array({{{"id", "0123456789abcdef0123456789abcdef"}, {"mime", "image/png"}}}).dump()}) {
    page().on_evaluate([answer](veltra::testing::FakeScript& script) { script.page_send(answer); });
    // Calls the staging step directly, since the pick would turn its error into a toast and hide
    // the text checked here.
    const media_upload::StagedFiles staged = run(media_upload::stage_picked_image("any-input"));
    ASSERT_FALSE(staged) << answer;
    EXPECT_TRUE(staged.error().starts_with("response_parse_failed: ")) << answer;
  }
  page().on_evaluate({});
}

}  // namespace
}  // namespace tavik::chat_view::home_menu
