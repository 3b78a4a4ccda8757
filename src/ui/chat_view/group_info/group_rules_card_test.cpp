// The Welcome Lobby's rules card and the group confirmation dialogs, over
// the area's real state, against the stand-in.

#include "src/ui/chat_view/group_info/group_rules_card.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/group_info/group_dialogs.h"
#include "src/ui/chat_view/group_info/testing/group_info_probe.h"
#include "src/ui/group_notices/agreement_sync.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::group_info {
namespace {

using testing::GroupInfoProbe;
using testing::probed_group_info;
using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid7";
constexpr const char* kGroup = "grp-rules";
constexpr const char* kLobby = "0a1b2c3d-0000-4000-8000-00000000beef";
// Both paths spell out the ids of kGroup and kOwn, so a changed id has to be changed here too, or
// the request lookups find nothing.
constexpr const char* kChannelsPath = "/v1/groups/grp-rules/channels";
constexpr const char* kGrantPath = "/v1/groups/grp-rules/members/tavikaccountid7/roles";

// Real terms must come back untouched, inner line break and indent included. The last case has
// both terms and name blank, which ends in "this group".
TEST(GroupRulesText, DefaultForBlankTerms) {
  EXPECT_EQ(group_rules_text("Be kind.\n  Two", "Garden"), "Be kind.\n  Two");
  const std::string blank = group_rules_text(" \n\t ", "Garden Club");
  EXPECT_TRUE(blank.starts_with("Welcome to Garden Club.\n\nPlease read these rules")) << blank;
  EXPECT_TRUE(blank.ends_with("you confirm you've read and accept all of the above.")) << blank;
  EXPECT_TRUE(group_rules_text("", "  ").starts_with("Welcome to this group.\n\n"));
}

// White space is forgiven at the ends but not inside: a doubled space after "confirm" fails, and
// so does a closing full stop.
TEST(DisbandSentence, TrimmedAndAsciiCaseBlind) {
  struct Case {
    const char* typed;
    bool matches;
  };
  const Case cases[] = {
      {"i confirm i want to permanently disband this group", true},
      {"I CONFIRM I WANT TO PERMANENTLY DISBAND THIS GROUP ", true},
      {"\t i Confirm I want to permanently disband this group\n", true},
      {"i confirm i want to disband this group", false},
      {"i confirm i want to permanently disband this group.", false},
      {"i confirm  i want to permanently disband this group", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(disband_sentence_matches(c.typed), c.matches) << c.typed;
}

class LobbyView : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // The service knows no record of the group: a member's own "Agreed" is
    // granted and revoked as asked.
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name("Garden Club");
    groups_api::USER_GROUPS.set({row});
    // The owner is another account, so the own one starts as a plain member and gets a power only
    // when a test sets it.
    group_members::GROUP_OWNER_ID.set({{kGroup, "tavikaccountid1"}});
    // Counted after the base set-up, so tasks already running by then are not taken for leftovers
    // of the test.
    baseline_ = veltra::testing::live_task_count();
  }
  // Tasks outlive the view, so dropping the DOM would not end them. The wait, up to 10 seconds,
  // comes first, while the DOM and the probed state still exist; the base fixture is taken down
  // last.
  void TearDown() override {
    EXPECT_TRUE(veltra::testing::run_until([this] { return veltra::testing::live_task_count() <= baseline_; },
                                           std::chrono::seconds(10)));
    dom_.reset();
    probed_group_info.reset();
    api::StandInTest::TearDown();
  }
  // The lobby's name in the group's cached channel list.
  static void list_lobby() {
    chat_list::GROUP_CHANNELS_CACHE.with_mut([](chat_list::GroupChannelsCacheMap& cache) {
      auto* channel = (*cache.mutable_entries())[kGroup].add_entries();
      channel->set_channel_uuid(kLobby);
      channel->set_name("welcome-lobby");
    });
  }
  // The chat id chooses the scene: the default is the lobby that list_lobby names, "welcome-lobby"
  // is a lobby without any list, and the id ending in "aa" is an ordinary channel without the
  // card.
  void mount(std::string chat_id = kLobby) {
    testing::GroupInfoProbeProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Welcome Lobby";
    p.group_id = kGroup;
    p.is_group = true;
    dom_.emplace(GroupInfoProbe, std::move(p));
    dom_->settle();
  }
  // Valid only after mount(), since the probe fills probed_group_info.
  const GroupInfoState& s() { return probed_group_info->state; }
  std::optional<veltra::ElementId> find(std::string_view test_id) {
    return dom_->find_by_attribute("data-app-test", test_id);
  }
  // An absent element reads as "(none)", so a failed comparison shows that instead of stopping the
  // test.
  std::string text(std::string_view test_id) {
    auto id = find(test_id);
    return id ? dom_->text(*id) : "(none)";
  }
  std::string style_of(std::string_view test_id) {
    auto id = find(test_id);
    return id ? dom_->attribute(*id, "style").value_or("") : "(none)";
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void click(std::string_view test_id) {
    auto id = find(test_id);
    ASSERT_TRUE(id) << test_id;
    dom_->click(*id);
    dom_->settle();
  }
  void type(std::string_view test_id, std::string value) {
    auto id = find(test_id);
    ASSERT_TRUE(id) << test_id;
    dom_->input(*id, std::move(value));
    dom_->settle();
  }
  // Counts the requests so far, so a test can tell one read from several.
  static std::size_t channel_reads() { return stand_in().requests("chat_api", kChannelsPath).size(); }

  std::optional<TestDom> dom_;
  std::size_t baseline_ = 0;
};

TEST_F(LobbyView, RulesTextAndTheEditorFollowThePower) {
  list_lobby();
  groups_api::GROUP_TERMS.set({{kGroup, "   \n "}});
  mount();
  EXPECT_TRUE(text("group-rules-text").starts_with("Welcome to Garden Club.")) << "blank terms: the default";
  EXPECT_FALSE(find("group-rules-edit")) << "no \"Edit welcome lobby\", no pencil";

  // The power is granted after the mount, so this also checks that an open card picks it up. The
  // key is group and account joined by "::", here "grp-rules::tavikaccountid7".
  group_members::MEMBER_POWERS.set({{std::string(kGroup) + "::" + kOwn, {"Edit welcome lobby"}}});
  dom_->settle();
  click("group-rules-edit");
  ASSERT_TRUE(find("group-rules-input"));
  // One-byte characters make the byte size below equal to the character count: 2001 typed, 2000
  // kept.
  type("group-rules-input", std::string(2001, 'r'));
  EXPECT_EQ(s().group_terms_edit.peek().size(), 2000u) << "cut to 2000 characters";
  EXPECT_TRUE(dom_->find_by_text("2000/2000"));
}

TEST_F(LobbyView, AgreementRowRetryAndTheUnagreeDialog) {
  list_lobby();
  mount();
  EXPECT_EQ(text("group-rules-agree"), "I agree to the group rules and conditions");
  EXPECT_FALSE(find("group-rules-retry-line"));

  click("group-rules-agree");
  EXPECT_TRUE(group_members::has_agreed_in_group(kGroup)) << "agreed at once";
  ASSERT_TRUE(veltra::testing::run_until([] { return !stand_in().requests("chat_api", kGrantPath).empty(); },
                                         std::chrono::seconds(10)));
  // Waits until nothing of the grant is still running before the failed mark is set by hand, so
  // the two cannot mix.
  ASSERT_TRUE(veltra::testing::run_until([this] { return veltra::testing::live_task_count() <= baseline_; },
                                         std::chrono::seconds(10)));
  group_notices::AGREEMENT_SYNC_FAILED.set({kGroup});
  dom_->settle();
  // The text of the row joins the box and the label, hence the tick directly before the sentence.
  EXPECT_EQ(text("group-rules-agree"), "\u2713I agree to the group rules and conditions (tap to un-agree)");
  EXPECT_TRUE(
      text("group-rules-retry-line")
          .starts_with(
              "Couldn't save this \u2014 check your connection. It'll be asked again until it saves."));

  // Agreed: a tap asks first; Cancel keeps the agreement.
  click("group-rules-agree");
  ASSERT_TRUE(find("unagree-dialog"));
  EXPECT_NE(style_of("unagree-dialog-backdrop").find("z-index: 2147483647;"), std::string::npos);
  // The card lies inside the backdrop, so a click on it must not count as a click outside.
  click("unagree-dialog");
  EXPECT_TRUE(find("unagree-dialog")) << "a click on the card stays there";
  click("unagree-cancel");
  EXPECT_FALSE(find("unagree-dialog"));
  EXPECT_TRUE(group_members::has_agreed_in_group(kGroup));
  click("group-rules-agree");
  click("unagree-confirm");
  EXPECT_FALSE(find("unagree-dialog"));
  EXPECT_FALSE(group_members::has_agreed_in_group(kGroup));
}

TEST_F(LobbyView, UnagreeDialogNeverOutsideALobby) {
  mount("0a1b2c3d-0000-4000-8000-0000000000aa");
  EXPECT_FALSE(find("group-rules-card"));
  // Raised directly, as no card is there to tap: the flag alone must not bring up the dialog
  // outside a lobby.
  s().unagree_open.set(true);
  dom_->settle();
  EXPECT_FALSE(find("unagree-dialog"));
}

// list_lobby is not called, so the group has no cache entry and is not agreed, which is the one
// state that asks.
TEST_F(LobbyView, AMissingChannelListIsAskedForOnceFromAnEffect) {
  mount("welcome-lobby");
  EXPECT_EQ(text("group-rules-agree"), "I agree to the group rules and conditions");
  ASSERT_TRUE(veltra::testing::run_until([] { return channel_reads() > 0; }, std::chrono::seconds(20)));
  // More renders while the group stays unagreed: nothing more is asked.
  s().editing_field.set("x");
  dom_->settle();
  s().editing_field.set("something");
  dom_->settle();
  // The predicate never holds, so this just lets the loop run for 200 ms, giving an unwanted
  // second request time to show up.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(channel_reads(), 1u);
}

TEST_F(LobbyView, DisbandNeedsTheSentence) {
  mount("0a1b2c3d-0000-4000-8000-0000000000aa");
  s().disband_open.set(true);
  dom_->settle();
  ASSERT_TRUE(find("disband-dialog"));
  EXPECT_NE(style_of("disband-dialog-backdrop").find("z-index: 10001;"), std::string::npos);

  // The sentence lacks THIS, so a near miss keeps the button disabled.
  type("disband-input", "I CONFIRM I WANT TO PERMANENTLY DISBAND GROUP");
  EXPECT_TRUE(dom_->attribute(*find("disband-confirm"), "disabled").has_value());
  EXPECT_NE(style_of("disband-confirm").find("cursor: not-allowed; opacity: 0.6;"), std::string::npos);
  click("disband-confirm");
  EXPECT_TRUE(find("disband-dialog")) << "a disabled Disband does nothing";

  // The trailing space is deliberate: the sentence is compared trimmed.
  type("disband-input", "I CONFIRM I WANT TO PERMANENTLY DISBAND THIS GROUP ");
  EXPECT_FALSE(dom_->attribute(*find("disband-confirm"), "disabled").has_value());
  EXPECT_NE(style_of("disband-confirm").find("background: #FF3B30; border: 1px solid #FF3B30;"),
            std::string::npos);

  click("disband-dialog-backdrop");
  EXPECT_FALSE(find("disband-dialog"));
  EXPECT_EQ(s().disband_text.peek(), "") << "the backdrop clears the typed text";
}

TEST_F(LobbyView, NicknameDialogCutsTo80Characters) {
  mount("0a1b2c3d-0000-4000-8000-0000000000aa");
  // Opened through its function and not by the flag, because the text it starts from is checked as
  // well.
  open_nickname_dialog(s(), kGroup);
  dom_->settle();
  ASSERT_TRUE(find("nickname-dialog"));
  EXPECT_EQ(s().nickname_text.peek(), "") << "no nickname yet";
  EXPECT_NE(style_of("nickname-dialog-backdrop").find("z-index: 5099;"), std::string::npos);

  std::string eighty;
  for (int i = 0; i < 80; ++i) eighty += "\u00e9";  // two UTF-8 bytes, one character
  // The 80 characters take 160 bytes, so a limit counted in bytes would keep only 40 of them and
  // fail the next check.
  type("nickname-input", eighty + "x");
  EXPECT_EQ(s().nickname_text.peek(), eighty) << "the 81st character is refused";
  click("nickname-cancel");
  EXPECT_FALSE(find("nickname-dialog"));
}

}  // namespace
}  // namespace tavik::chat_view::group_info
