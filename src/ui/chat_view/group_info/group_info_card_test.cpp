// The Group Info card as a member sees it: what each power allows, the name
// and bio editors with their counters and commits, the URL row per slug and
// link state, the community row, the member count and the photo.

#include "src/ui/chat_view/group_info/group_info_card.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/group_info/group_info_handlers.h"
#include "src/ui/chat_view/group_info/testing/group_info_probe.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view::group_info {
namespace {

using testing::GroupInfoProbe;
using testing::probed_group_info;
using veltra::testing::TestDom;

// The account the tests act as. It owns the group only after grant(Power::Owner); in the other two
// cases kOwner does.
constexpr const char* kOwn = "tavikaccountid7";
constexpr const char* kOwner = "tavikaccountid1";
constexpr const char* kGroup = "grp-card";
constexpr const char* kChannel = "chan-card";

// None and EditInfo leave the group with kOwner, and EditInfo adds one named power for kOwn. Owner
// writes no power entry, so whatever the owner may do has to follow from ownership alone.
enum class Power { None, EditInfo, Owner };

veltra::KeyboardData key_down(std::string key) {
  veltra::KeyboardData data;
  data.key = std::move(key);
  return data;
}

// Over the stand-in, so what a commit or a switch sends is answered and
// every task a test starts ends before the next test.
class GroupInfoCard : public api::StandInTest {
 protected:
  // The base fixture comes first because stand_in() is used right after it. The group is seeded
  // twice, in the service's state for what a task sends or fetches and in USER_GROUPS for what the
  // card draws. Only the local row has a bio.
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state(std::string("groups/") + kGroup, {{"group_id", kGroup},
                                                           {"name", "Garden Club"},
                                                           {"searchable", false},
                                                           {"group_link_enabled", false},
                                                           {"tavikaccountid", kOwn}});
    stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {kGroup}}});
    // This row is the sole entry of USER_GROUPS. set_row() and the checks on the stored name and
    // bio rely on finding it at index 0.
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name("Garden Club");
    row.set_bio("Seeds and soil");
    groups_api::USER_GROUPS.set({row});
    // Taken last, so tasks already running after the setup are not counted as started by the test.
    baseline_ = veltra::testing::live_task_count();
  }
  void TearDown() override {
    unmount();
    api::StandInTest::TearDown();
  }
  // Waits for every task the test started to end.
  bool tasks_ended() {
    // The comparison is "at most", not "equal": a task counted in the baseline may itself end
    // during the test and bring the count below it.
    return veltra::testing::run_until([this] { return veltra::testing::live_task_count() <= baseline_; },
                                      std::chrono::seconds(10));
  }
  // The tasks a test started end first: their toasts need the page.
  void unmount() {
    // Tests that mount in a loop call this themselves and TearDown calls it once more; resetting
    // an already empty dom_ does nothing.
    EXPECT_TRUE(tasks_ended());
    dom_.reset();
    probed_group_info.reset();
  }

  // Each set() replaces the whole map, so a later call moves the ownership. The entry EditInfo
  // writes to MEMBER_POWERS is not removed by the other two cases, so within one test None has to
  // be granted before EditInfo.
  static void grant(Power power) {
    switch (power) {
      case Power::None:
        group_members::GROUP_OWNER_ID.set({{kGroup, kOwner}});
        break;
      case Power::EditInfo:
        group_members::GROUP_OWNER_ID.set({{kGroup, kOwner}});
        // Powers are keyed by group and account joined with "::", here
        // "grp-card::tavikaccountid7".
        group_members::MEMBER_POWERS.set({{std::string(kGroup) + "::" + kOwn, {"Edit group info"}}});
        break;
      case Power::Owner:
        group_members::GROUP_OWNER_ID.set({{kGroup, kOwn}});
        break;
    }
  }
  static void set_row(const std::function<void(wire::UserGroupRecord&)>& change) {
    // Works on a copy and sets the whole list again, so the change goes through the signal and a
    // mounted card can render it. Changing the peeked rows in place would bypass that.
    auto rows = groups_api::USER_GROUPS.peek();
    change(rows.at(0));
    groups_api::USER_GROUPS.set(rows);
  }

  // The card is opened from a channel, so chat_id and group_id differ on purpose: the group's data
  // is looked up under kGroup. Grants and row changes made before this call are in place for the
  // first render.
  void mount() {
    testing::GroupInfoProbeProps p;
    p.chat_id = kChannel;
    p.title = "general";
    p.group_id = kGroup;
    p.is_group = true;
    p.open_group_info = true;
    dom_.emplace(GroupInfoProbe, std::move(p));
    dom().settle();
  }
  TestDom& dom() { return *dom_; }
  // Usable only between mount() and unmount(), since unmount() resets the probe.
  const GroupInfoState& s() { return probed_group_info->state; }
  std::optional<veltra::ElementId> find(std::string_view test_id) {
    return dom().find_by_attribute("data-app-test", test_id);
  }
  // A missing element reads as "(none)", so a check for "" also proves that the element is on the
  // page. The bio tests depend on this.
  std::string text(std::string_view test_id) {
    auto id = find(test_id);
    return id ? dom().text(*id) : "(none)";
  }
  // Tells two absences apart: "(none)" when there is no such element, an empty string when the
  // element lacks the attribute.
  std::string attribute(std::string_view test_id, std::string_view name) {
    auto id = find(test_id);
    return id ? dom().attribute(*id, name).value_or("") : "(none)";
  }
  void click(std::string_view test_id) {
    auto id = find(test_id);
    // A failed assertion leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(id) << test_id;
    dom().click(*id);
    dom().settle();
  }

  std::optional<TestDom> dom_;
  std::size_t baseline_ = 0;
};

// Two separate powers are told apart here. With only "Edit group info" the switches work but the
// name, bio and photo stay closed; the owner has both and Disband as well.
TEST_F(GroupInfoCard, WhatEachPowerAllows) {
  struct Case {
    Power power;
    bool pencils_open;  // "Manage channels"
    bool switches;      // "Edit group info"
    bool disband;
  };
  const Case cases[] = {{Power::None, false, false, false},
                        {Power::EditInfo, false, true, false},
                        {Power::Owner, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.power));
    grant(c.power);
    mount();
    // The pencils are drawn for everyone. The power decides only whether a tap opens an editor,
    // which is why the clicks below are valid in each case.
    for (const char* always : {"group-name-pencil", "group-bio-pencil", "group-photo-pencil", "group-invite",
                               "group-report", "group-leave"})
      EXPECT_TRUE(find(always)) << always;
    EXPECT_EQ(find("group-disband").has_value(), c.disband);
    // The photo's file input is found by an id ending in the group id,
    // "group-photo-picker-input-grp-card", and is on the page only for someone who may change the
    // photo.
    EXPECT_EQ(dom().find_by_id(std::string("group-photo-picker-input-") + kGroup).has_value(),
              c.pencils_open);

    click("group-name-pencil");
    EXPECT_EQ(find("group-name-input").has_value(), c.pencils_open);
    click("group-name-pencil");
    EXPECT_FALSE(find("group-name-input")) << "a second tap closes the editor";
    click("group-bio-pencil");
    EXPECT_EQ(find("group-bio-input").has_value(), c.pencils_open);

    for (const char* row : {"group-link-row", "group-community-row"}) {
      EXPECT_EQ(attribute(row, "data-disabled"), c.switches ? "0" : "1") << row;
      EXPECT_EQ(attribute(row, "style").find("cursor: pointer;") != std::string::npos, c.switches) << row;
    }
    // Without the power a tap on the row changes nothing; with it the link
    // is on, as the service confirms.
    click("group-link-row");
    // The switch flips the local flag at once and sends the change in a task. Waiting for that
    // task means the value checked is the one left after the answer, not the early local one.
    EXPECT_TRUE(tasks_ended());
    dom().settle();
    EXPECT_EQ(attribute("group-link-row", "data-checked"), c.switches ? "1" : "0");
    unmount();
    // The EditInfo case leaves the link on. Without this reset the owner's tap would switch it off
    // and the expected "1" would fail.
    set_row([](wire::UserGroupRecord& r) { r.set_group_link_enabled(false); });
  }
}

// Both ways of committing share one rule: the text is trimmed, and with fewer than 2 characters
// left the old name stays. The editor closes either way.
TEST_F(GroupInfoCard, NameCommitsByEnterOrBlur) {
  struct Case {
    const char* typed;
    bool by_enter;
    const char* shown;  // the committed name afterwards
    const char* stored;
  };
  // "A" is 1 character and five spaces trim to 0, so both are refused. "  Garden Club 2  " trims
  // to 13 characters and is stored without its outer spaces.
  const Case cases[] = {{"A", true, "Garden Club", "Garden Club"},
                        {"     ", true, "Garden Club", "Garden Club"},
                        {"  Garden Club 2  ", true, "Garden Club 2", "Garden Club 2"},
                        {"B", false, "Garden Club", "Garden Club"},
                        {" Garden Club 3 ", false, "Garden Club 3", "Garden Club 3"}};
  grant(Power::Owner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An accepted name stays in the row, so it is put back for the next case; the check on the
    // editor's starting text needs it.
    set_row([](wire::UserGroupRecord& r) { r.set_name("Garden Club"); });
    mount();
    click("group-name-pencil");
    EXPECT_EQ(s().group_name_edit.peek(), "Garden Club") << "the editor starts from the stored name";
    dom().input(*find("group-name-input"), c.typed);
    if (c.by_enter) {
      dom().fire(*find("group-name-input"), "keydown", key_down("Enter"));
    } else {
      dom().fire(*find("group-name-input"), "blur", veltra::FocusData{});
    }
    dom().settle();
    EXPECT_FALSE(find("group-name-input"));
    EXPECT_EQ(text("group-name"), c.shown);
    // The draft must match the shown name after a refusal too, so a rejected "A" does not linger
    // in the editor's signal.
    EXPECT_EQ(s().group_name_edit.peek(), c.shown);
    EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), c.stored);
    unmount();
  }
}

TEST_F(GroupInfoCard, CountersCountCharactersAndInputsAreCut) {
  // The emoji takes four bytes in UTF-8, so ten of them are 40 bytes but 10 characters. A counter
  // working in bytes would show 40/50 and fail.
  const std::string ten_emoji = [] {
    std::string s;
    for (int i = 0; i < 10; ++i) s += "\U0001F331";
    return s;
  }();
  EXPECT_EQ(group_name_counter(ten_emoji), (CounterLook{"10/50 (min 2)", false}));
  EXPECT_EQ(group_name_counter("A"), (CounterLook{"1/50 (min 2)", true}));
  EXPECT_EQ(group_name_counter(""), (CounterLook{"0/50 (min 2)", true}));
  EXPECT_EQ(group_bio_counter(ten_emoji), (CounterLook{"10/120", false}));
  EXPECT_EQ(group_bio_counter(std::string(119, 'x')), (CounterLook{"119/120", false}));
  // The two limits differ: the bio turns red at exactly 120, while a name of 50 is still within
  // range. As typed text is cut at 120, red at the limit is the one way the bio counter can warn
  // while typing.
  EXPECT_EQ(group_bio_counter(std::string(120, 'x')), (CounterLook{"120/120", true}));

  grant(Power::Owner);
  mount();
  click("group-name-pencil");
  // 10 emoji and 45 letters make 55 characters; the cut keeps the emoji and the first 40 letters.
  dom().input(*find("group-name-input"), ten_emoji + std::string(45, 'n'));
  dom().settle();
  EXPECT_EQ(text("group-name-counter"), "50/50 (min 2)") << "the input is cut to 50 characters";
  EXPECT_EQ(attribute("group-name-input", "maxlength"), "50");
  dom().fire(*find("group-name-input"), "keydown", key_down("Escape"));
  dom().settle();
  EXPECT_TRUE(find("group-name-input")) << "only Enter commits";

  click("group-bio-pencil");
  EXPECT_FALSE(find("group-name-input")) << "one editor at a time";
  dom().input(*find("group-bio-input"), std::string(130, 'b'));
  dom().settle();
  EXPECT_EQ(text("group-bio-counter"), "120/120");
  EXPECT_EQ(attribute("group-bio-counter", "data-over"), "1");
  // Three spaces trim to nothing. A name would be refused here, but the bio has no minimum length,
  // so this clears it.
  dom().input(*find("group-bio-input"), "   ");
  click("group-bio-save");
  EXPECT_EQ(text("group-bio"), "") << "an empty bio is saved as empty";
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).bio(), "");
}

// Covers three moments: the row changes while the editor is shut, while it is open, and then the
// editor saves over it.
TEST_F(GroupInfoCard, TheBioFollowsTheStoredRowExceptInAnOpenEditor) {
  grant(Power::Owner);
  set_row([](wire::UserGroupRecord& r) { r.set_bio(""); });
  mount();
  EXPECT_EQ(text("group-bio"), "");
  set_row([](wire::UserGroupRecord& r) { r.set_bio("Seeds, soil and swaps."); });
  dom().settle();
  EXPECT_EQ(text("group-bio"), "Seeds, soil and swaps.") << "a bio stored after the view opened shows";
  click("group-bio-pencil");
  EXPECT_EQ(s().group_bio_edit.peek(), "Seeds, soil and swaps.");

  dom().input(*find("group-bio-input"), "Typed here");
  dom().settle();
  // Changes the row behind the open editor. The draft stays "Typed here", and saving it afterwards
  // replaces "From elsewhere" in the row.
  set_row([](wire::UserGroupRecord& r) { r.set_bio("From elsewhere"); });
  dom().settle();
  EXPECT_EQ(s().group_bio_edit.peek(), "Typed here") << "the open editor keeps what was typed";
  click("group-bio-save");
  EXPECT_EQ(text("group-bio"), "Typed here");
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).bio(), "Typed here");
}

// The copy button needs both a slug and an enabled link. A slug with the link off still shows its
// address, and an enabled link without a slug shows the waiting text instead.
TEST_F(GroupInfoCard, UrlRowPerSlugAndLinkState) {
  struct Case {
    const char* slug;
    bool link_on;
    const char* state;
    std::string url;
    bool copy;
  };
  // The host comes from the configuration, so the expected address follows it rather than fixing
  // one here.
  const std::string host = config::app_config().web_front.host;
  const Case cases[] = {{"", true, "ENABLED", "Group link is being prepared\u2026", false},
                        {"gardenclub", false, "DISABLED", host + "/g/gardenclub", false},
                        {"gardenclub", true, "ENABLED", host + "/g/gardenclub", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slug + std::string(c.link_on ? " on" : " off"));
    groups_api::SERVER_GROUP_URL_SLUGS.set({{kGroup, c.slug}});
    set_row([&](wire::UserGroupRecord& r) { r.set_group_link_enabled(c.link_on); });
    mount();
    EXPECT_EQ(text("group-url-state"), c.state);
    EXPECT_EQ(text("group-url"), c.url);
    EXPECT_EQ(find("group-url-copy").has_value(), c.copy);
    EXPECT_EQ(text("group-link-sentence"),
              c.link_on ? "Anyone with this group link can join." : "Only invited members can join.");
    unmount();
  }
}

// The label follows the searchable flag alone, while the explanation gives way to the enabling
// text whatever that flag says.
TEST_F(GroupInfoCard, CommunityRowsAndEnablingWins) {
  struct Case {
    bool searchable;
    bool enabling;
    const char* label;
    const char* starts;
  };
  const Case cases[] = {{false, false, "Private community", "Messages stay out of global search."},
                        {false, true, "Private community", "Enabling\u2026 Existing messages"},
                        {true, true, "Searchable community", "Enabling\u2026 Existing messages"},
                        {true, false, "Searchable community", "Everyone can view every channel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.enabling ? " enabling" : ""));
    const SearchabilityLook look = searchability_look(c.searchable, c.enabling);
    EXPECT_EQ(look.label, c.label);
    EXPECT_TRUE(look.explanation.starts_with(c.starts)) << look.explanation;
  }
  set_row([](wire::UserGroupRecord& r) { r.set_searchable(false); });
  // The group is marked as being enabled while its row still says not searchable: the switch stays
  // off and the label private, and only the explanation changes.
  group_lifecycle::SEARCHABILITY_PENDING.set({kGroup});
  mount();
  EXPECT_EQ(text("group-community-label"), "Private community");
  EXPECT_TRUE(text("group-community-explanation").starts_with("Enabling\u2026"));
  EXPECT_EQ(attribute("group-community-row", "data-checked"), "0");
  // The set is global and outlives the mounted card, so the mark is taken off again.
  group_lifecycle::SEARCHABILITY_PENDING.set({});
}

TEST_F(GroupInfoCard, MemberCountAndOwnerRowsWithoutAnOnlineCount) {
  grant(Power::None);
  // The service knows a single member, the user, which makes the fallback count below 1.
  stand_in().put_state(std::string("groups/") + kGroup + "/members",
                       {{"members", {{{"tavikaccountid", kOwn}, {"username", "me"}}}}});
  mount();
  // The card's own member fetch lands first, so nothing overwrites the counts set below.
  ASSERT_TRUE(tasks_ended());
  groups_api::GROUP_MEMBER_COUNTS.set({});
  dom().settle();
  EXPECT_EQ(text("group-members"), "1 Members") << "no cached count: the known members (the user)";
  EXPECT_FALSE(find("group-online")) << "no made-up online count";
  // A cached count wins over the list of known members: 120 is shown though only one member is
  // known.
  groups_api::GROUP_MEMBER_COUNTS.set({{kGroup, 120}});
  dom().settle();
  EXPECT_EQ(text("group-members"), "120 Members");
  click("group-invite");
  EXPECT_EQ(s().invite_group.peek(), kGroup);
  EXPECT_FALSE(find("group-disband"));
  groups_api::GROUP_MEMBER_COUNTS.set({});
}

// Checks the order of the three sources and the filter on addresses together, first through the
// function and then on the drawn card.
TEST_F(GroupInfoCard, OnlyAllowedPhotoAddressesAreShown) {
  struct Case {
    const char* photo;
    bool shown;
  };
  const Case cases[] = {{"", false},
                        {"javascript:alert(1)", false},
                        {"http://m.example/a.png", false},
                        {"  ", false},
                        {"https://m.example/a.png", true},
                        {"data:image/png;base64,AAAA", true},
                        {"data:text/html,<b>x</b>", false},
                        {"blob:veltra://index.html/7", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photo);
    groups_api::GROUP_PHOTOS.set({{kGroup, c.photo}});
    // The view passes no photo and the seeded row has none, so any result here can come only from
    // GROUP_PHOTOS.
    EXPECT_EQ(group_photo_shown(kGroup, "").empty(), !c.shown);
    // A blank entry leaves the view's picture; any other entry comes first.
    const bool blank = std::string_view(c.photo).find_first_not_of(' ') == std::string_view::npos;
    EXPECT_EQ(group_photo_shown(kGroup, "https://m.example/view.png"),
              blank ? "https://m.example/view.png" : (c.shown ? c.photo : ""));
  }
  groups_api::GROUP_PHOTOS.set({});
  EXPECT_EQ(group_photo_shown(kGroup, "blob:veltra://index.html/8"), "blob:veltra://index.html/8");
  // With no entry and a blank view photo, the row is the one source left.
  set_row([](wire::UserGroupRecord& r) { r.set_photo_url("https://m.example/row.png"); });
  EXPECT_EQ(group_photo_shown(kGroup, " "), "https://m.example/row.png")
      << "the row's photo as the last source";

  // The card draws the picture, or the placeholder without one.
  groups_api::GROUP_PHOTOS.set({{kGroup, "data:image/png;base64,AAAA"}});
  mount();
  EXPECT_EQ(attribute("group-photo", "src"), "data:image/png;base64,AAAA");
  EXPECT_FALSE(find("group-photo-placeholder"));
}

}  // namespace
}  // namespace tavik::chat_view::group_info
