#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "src/models/uuid_text.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/member_role_picker/member_role_picker_modal.h"
#include "src/ui/chat_view/member_role_picker/picker_actions.h"
#include "src/ui/group_notices/modals/notice_modals.h"
#include "src/ui/group_notices/role_sync_failure.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/role_sync/sync_state.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::member_role_picker {
namespace {

namespace gm = group_members;
using nlohmann::json;
using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid7";  // the fixture's account
constexpr const char* kMember = "tavikaccountid9";

// The page with its target and role note, as the chat view holds them.
struct Host {
  std::string group_id;
  std::optional<PickerTarget> first;
  bool operator==(const Host&) const = default;
};
struct Handles {
  veltra::Signal<std::optional<PickerTarget>> target;
  veltra::Signal<std::optional<std::string>> note;
};
Handles* g_handles = nullptr;

veltra::Element HostPage(const Host& host) {
  auto target = veltra::use_signal([first = host.first] { return first; });
  auto note = veltra::use_signal(std::optional<std::string>());
  if (g_handles) *g_handles = {target, note};
  return veltra::component(MemberRolePickerModal,
                           {.group_id = host.group_id, .target = target, .role_note = note});
}

class RolePicker : public api::StandInTest {
 protected:
  // The stand-in keeps its state between tests, and so does the set of
  // groups whose roles were ensured: each test its own group.
  const std::string kGroup =
      std::string("g-picker-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();

  void SetUp() override {
    api::StandInTest::SetUp();
    g_handles = &handles_;
    tasks_before_ = veltra::testing::live_task_count();
    group_notices::ROLE_SYNC_FAILURE.set(std::nullopt);
  }
  void TearDown() override {
    dom_.reset();
    g_handles = nullptr;
    pin_gate::OCD_GATE_SIGNALS.change_role.set(false);
    pin_gate::OCD_GATE_SIGNALS.transfer_ownership.set(false);
    pin_gate::OCD_PIN_HASH.set(std::nullopt);
    pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
    api::StandInTest::TearDown();
  }

  void own_group() { gm::record_group_owner_id(kGroup, kOwn); }
  void roles(std::vector<gm::RoleMeta> list) { gm::GROUP_ROLES.set({{kGroup, std::move(list)}}); }
  void rename(const std::string& role, const std::string& name) {
    gm::ROLE_RENAMES.with_mut([&](gm::TextMap& m) { m[gm::group_scoped_key(kGroup, role)] = name; });
  }

  TestDom& open(const std::string& member = kMember, const std::string& name = "Rosa") {
    dom_ = std::make_unique<TestDom>(HostPage, Host{kGroup, PickerTarget{member, name}});
    // The member's role and power fetches land before the test changes them.
    EXPECT_TRUE(veltra::testing::run_until([&] {
      dom_->settle();
      return veltra::testing::live_task_count() <= tasks_before_;
    }));
    return *dom_;
  }
  void tab(const char* name) { dom_->click(*dom_->find_by_attribute("data-tab", name)); }
  veltra::ElementId the(const char* cls) {
    const auto found = dom_->find_by_attribute("class", cls);
    EXPECT_TRUE(found) << cls;
    return found.value_or(veltra::ElementId{});
  }
  std::optional<veltra::ElementId> row(const std::string& role) {
    return dom_->find_by_attribute("data-role", role);
  }
  std::optional<veltra::ElementId> power(const std::string& label) {
    return dom_->find_by_attribute("data-power", label);
  }
  std::vector<std::string> member_roles() {
    const auto& all = gm::MEMBER_ROLES.peek();
    const auto found = all.find(gm::member_scope_key(kGroup, kMember));
    return found == all.end() ? std::vector<std::string>{} : found->second;
  }
  // The member's powers here; the page's own power fetch may have stored an empty list.
  std::vector<std::string> member_powers() {
    const auto& all = gm::MEMBER_POWERS.peek();
    const auto found = all.find(gm::member_scope_key(kGroup, kMember));
    return found == all.end() ? std::vector<std::string>{} : found->second;
  }
  std::size_t requests(const std::string& path) { return stand_in().requests("chat_api", path).size(); }
  void settle_requests(const std::string& path, std::size_t count) {
    EXPECT_TRUE(veltra::testing::run_until([&] {
      dom_->settle();
      return requests(path) >= count;
    })) << path;
  }

  Handles handles_;
  std::unique_ptr<TestDom> dom_;
  std::size_t tasks_before_ = 0;
};

TEST_F(RolePicker, ClosedItShowsNothingAndBackClosesIt) {
  dom_ = std::make_unique<TestDom>(HostPage, Host{kGroup, std::nullopt});
  EXPECT_FALSE(dom_->find_by_text("Member permissions"));
  handles_.target.set(PickerTarget{kMember, "Rosa"});
  dom_->settle();
  ASSERT_TRUE(dom_->find_by_text("Member permissions"));
  EXPECT_EQ(dom_->text(the("member-picker-line")), "Manage Rosa's roles, colour and powers.");
  dom_->click(the("member-picker-back"));
  EXPECT_FALSE(dom_->find_by_text("Member permissions"));
  EXPECT_FALSE(handles_.target.peek());
}

TEST_F(RolePicker, TheTabsAndWhatAViewerWithoutPowersMayDo) {
  roles({{"r-a", false, 2}});
  auto& dom = open();
  EXPECT_EQ(dom.attribute(*dom.find_by_attribute("data-tab", "Roles"), "data-selected"), "true");
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-tab", "Color"), "opacity"), "0.45");
  EXPECT_TRUE(
      dom.find_by_text("Only the group owner and members with the Edit role power can create roles."));
  EXPECT_TRUE(dom.attribute(the("member-role-add"), "disabled"));
  EXPECT_FALSE(dom.find_by_attribute("class", "member-role-rename"));
  dom.click(*row("r-a"));
  EXPECT_TRUE(member_roles().empty()) << "roles may not be edited";

  tab("Color");
  EXPECT_TRUE(
      dom.find_by_text("Only the group owner and members with the Name color power can change a name colour "
                       "\u2014 including their "
                       "own."));
  EXPECT_EQ(dom.attribute(*dom.find_by_attribute("data-colour", "#FFFFFF"), "data-selected"), "true")
      << "white without an entry";
  dom.click(*dom.find_by_attribute("data-colour", "#5865F2"));
  EXPECT_TRUE(gm::MEMBER_NAME_COLORS.peek().empty());

  tab("Powers");
  EXPECT_TRUE(dom.find_by_text("Only the group owner can change powers."));
  // "Manage powers" does not enable the rows; only the owner does.
  gm::MEMBER_POWERS.set({{gm::member_scope_key(kGroup, kOwn), {"Manage powers", "Edit role"}}});
  dom.settle();
  EXPECT_EQ(dom.attribute(*power("Manage channels"), "data-enabled"), "false");
  dom.click(*power("Manage channels"));
  EXPECT_TRUE(member_powers().empty());
  tab("Roles");
  EXPECT_FALSE(dom.attribute(the("member-role-add"), "disabled")) << "Edit role lets roles be made";
  own_group();
  dom.settle();
  tab("Powers");
  EXPECT_EQ(dom.attribute(*power("Manage channels"), "data-enabled"), "true");
}

TEST_F(RolePicker, ARoleToggleRecordsItsChangeAndReachesAGrant) {
  own_group();
  roles({{"r-a", false, 4}});
  auto& dom = open();
  const role_sync::SyncKey key{kGroup, kMember, "r-a"};
  const auto before = role_sync::role_sync_generations()[key];
  dom.click(*row("r-a"));
  EXPECT_EQ(member_roles(), std::vector<std::string>{"r-a"});
  EXPECT_EQ(role_sync::role_sync_generations()[key], before + 1);
  EXPECT_TRUE(dom.find_by_key("member-role-r-a-true"));
  const std::string grants = "/v1/groups/" + kGroup + "/members/" + kMember + "/roles";
  settle_requests(grants, 2);  // 404: the role is created at position 4, then granted
  EXPECT_EQ(stand_in().get_state("roles/" + kGroup), (json{{"r-a", {{"hoist", false}, {"position", 4}}}}));
  EXPECT_TRUE(veltra::testing::run_until([&] { return !role_sync::pending_role_changes().contains(key); }));

  // "Agreed" stays on this device and is never listed.
  gm::set_member_roles_local(kGroup, kMember, {"Agreed", "r-a"});
  veltra::testing::run_until_idle();
  const std::size_t sent = stand_in().requests("chat_api").size();
  role_sync::pending_role_changes().clear();
  toggle_member_role(kGroup, kMember, "Agreed");
  EXPECT_EQ(member_roles(), std::vector<std::string>{"r-a"});
  veltra::testing::run_until_idle();
  EXPECT_EQ(stand_in().requests("chat_api").size(), sent);
  EXPECT_TRUE(role_sync::pending_role_changes().empty());
  EXPECT_EQ(member_custom_roles(kGroup, kMember), std::vector<std::string>{"r-a"});
}

TEST_F(RolePicker, AddRoleFillsTheSmallestFreeNumberAtTheNextPosition) {
  own_group();
  roles({{"r-1", false, 2}, {"r-3", false, 5}});
  rename("r-1", "Role 1");
  rename("r-3", " Role 3 ");
  auto& dom = open();
  handles_.note.set("stale");
  dom.click(the("member-role-add"));
  const auto& list = gm::GROUP_ROLES.peek().at(kGroup);
  ASSERT_EQ(list.size(), 3u);
  const gm::RoleMeta made = list.back();
  ASSERT_TRUE(made.name.starts_with("r-"));
  EXPECT_TRUE(models::is_canonical_uuid(made.name.substr(2))) << made.name;
  EXPECT_EQ(made.position, 6);
  EXPECT_FALSE(made.hoist);
  EXPECT_EQ(gm::role_display_name(kGroup, made.name), "Role 2");
  EXPECT_FALSE(handles_.note.peek());
  EXPECT_TRUE(dom.find_by_text("Role 2"));
  settle_requests("/v1/groups/" + kGroup + "/roles", 1);
  EXPECT_TRUE(veltra::testing::run_until(
      [&] { return stand_in().get_state("roles/" + kGroup).contains(made.name); }));
  EXPECT_EQ(next_role_number(kGroup), 4);
}

TEST_F(RolePicker, AHundredRolesDisableAddRoleAndTheActionOnlyNotes) {
  own_group();
  std::vector<gm::RoleMeta> many;
  for (int i = 0; i < 99; ++i) many.push_back({"r-" + std::to_string(i), false, i + 2});
  roles(many);  // with the built-in "Member": 100
  auto& dom = open();
  EXPECT_TRUE(dom.attribute(the("member-role-add"), "disabled"));
  EXPECT_TRUE(dom.find_by_text("Limit reached \u2014 delete a custom role before adding another."));
  dom.click(the("member-role-add"));
  EXPECT_EQ(gm::GROUP_ROLES.peek().at(kGroup).size(), 99u);
  EXPECT_EQ(dom.text(the("member-role-note")), "Limit: 100 roles per group.");
  EXPECT_EQ(dom.style(the("member-role-note"), "color"), "#FF3B30");
}

TEST_F(RolePicker, ARenameIsCutAtFortyCharactersAndABlankOrTheIdRemovesIt) {
  own_group();
  roles({{"r-a", false, 2}});
  auto& dom = open();
  dom.click(*dom.find_by_attribute("data-rename", "r-a"));
  EXPECT_EQ(dom.property(the("member-role-rename-field"), "value"), "Role 2") << "starts from the shown name";
  const std::string long_name = "  Gärtner " + std::string(25, 'x') + "éééééééééé";  // 45 characters
  dom.input(the("member-role-rename-field"), long_name);
  dom.click(the("member-role-rename-save"));
  // The first 40 characters, then trimmed.
  EXPECT_EQ(gm::role_display_name(kGroup, "r-a"), "Gärtner " + std::string(25, 'x') + "ééééé");
  EXPECT_FALSE(dom.find_by_attribute("class", "member-role-rename-field"));
  for (const char* removing : {"   ", " r-a "}) {
    rename("r-a", "Gardeners");
    dom.settle();
    dom.click(*dom.find_by_attribute("data-rename", "r-a"));
    dom.input(the("member-role-rename-field"), removing);
    dom.click(the("member-role-rename-save"));
    EXPECT_FALSE(gm::ROLE_RENAMES.peek().contains(gm::group_scoped_key(kGroup, "r-a")))
        << "'" << removing << "'";
  }
  dom.click(*dom.find_by_attribute("data-rename", "r-a"));
  dom.input(the("member-role-rename-field"), "Kept?");
  dom.click(the("member-role-rename-cancel"));
  EXPECT_FALSE(gm::ROLE_RENAMES.peek().contains(gm::group_scoped_key(kGroup, "r-a")));
}

TEST_F(RolePicker, AColourForSomeoneWhoIsNotAnAccountIsRefusedWithANotice) {
  own_group();
  auto& dom = open("rosa_g", "Rosa");
  tab("Color");
  dom.click(*dom.find_by_attribute("data-colour", "#3BA55D"));
  ASSERT_TRUE(dom.find_by_text("Name colour not changed"));
  EXPECT_EQ(
      dom.text(the("name-colour-notice-text")),
      "Rosa's name colour was not changed \u2014 you need the \u201cName color\u201d power in this group.");
  EXPECT_TRUE(gm::MEMBER_NAME_COLORS.peek().empty());
  dom.click(the("name-colour-notice-ok"));
  EXPECT_FALSE(dom.find_by_text("Name colour not changed"));
}

TEST_F(RolePicker, AColourIsStoredAndARefusalByTheServerShowsTheFailureNotice) {
  own_group();
  auto& dom = open();
  tab("Color");
  const std::string path = "/v1/groups/" + kGroup + "/members/" + kMember + "/name-color";
  stand_in().add_fault({{"service", "chat_api"}, {"path", path}, {"status", 403}});
  const role_sync::MemberKey key{kGroup, kMember};
  const auto before = role_sync::name_color_sync_generations()[key];
  dom.click(*dom.find_by_attribute("data-colour", "#3BA55D"));
  EXPECT_EQ(gm::member_name_color(kGroup, kMember), "#3BA55D");
  EXPECT_EQ(role_sync::name_color_sync_generations()[key], before + 1);
  EXPECT_EQ(dom.attribute(*dom.find_by_attribute("data-colour", "#3BA55D"), "data-selected"), "true");
  EXPECT_TRUE(veltra::testing::run_until([] { return group_notices::ROLE_SYNC_FAILURE.peek().has_value(); }));
  TestDom notice(group_notices::RoleSyncFailureModal);
  EXPECT_TRUE(notice.find_by_text("Role change not saved"));
}

TEST_F(RolePicker, PowerRowsForAnOwnerTargetAreAllGrantedAndInert) {
  own_group();
  gm::GROUP_OWNERS.set({{kGroup, {kMember}}});
  auto& dom = open();
  EXPECT_EQ(dom.text(the("member-picker-line")), "Rosa is a group owner.");
  tab("Powers");
  EXPECT_TRUE(
      dom.find_by_text("Rosa is the group owner \u2014 they hold every power. To transfer ownership, grant "
                       "Group owner to another "
                       "member."));
  for (auto row : dom.find_all_by_attribute("class", "member-power-row")) {
    EXPECT_EQ(dom.attribute(row, "data-granted"), "true");
    EXPECT_EQ(dom.attribute(row, "data-enabled"), "false");
    dom.click(row);
  }
  EXPECT_FALSE(dom.find_by_attribute("data-modal", "transfer-ownership"));
  EXPECT_TRUE(member_powers().empty());
}

TEST_F(RolePicker, APowerTapAsksForThePinWhenItsGateIsOn) {
  own_group();
  auto& dom = open();
  tab("Powers");
  EXPECT_EQ(dom.attribute(*power("Name color"), "data-granted"), "false");
  pin_gate::OCD_GATE_SIGNALS.change_role.set(true);
  pin_gate::OCD_PIN_HASH.set("hash");
  dom.click(*power("Name color"));
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Change this member's role?");
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->confirm_label, "Change role");
  EXPECT_TRUE(member_powers().empty()) << "not before the PIN";
  pin_gate::PENDING_PIN_PROMPT.peek()->action.run_once();
  dom.settle();
  EXPECT_EQ(dom.attribute(*power("Name color"), "data-granted"), "true");
  // Gate off: at once.
  pin_gate::OCD_GATE_SIGNALS.change_role.set(false);
  dom.click(*power("Name color"));
  EXPECT_EQ(dom.attribute(*power("Name color"), "data-granted"), "false");
  settle_requests("/v1/groups/" + kGroup + "/members/" + kMember + "/permissions", 2);
}

TEST_F(RolePicker, LawEnforcementModeRefusesEveryWrite) {
  own_group();
  roles({{"r-a", false, 2}});
  auto& dom = open();
  le_mode::LE_SESSION_ACTIVE.set(true);
  dom.settle();
  dom.click(*row("r-a"));
  dom.click(the("member-role-add"));
  dom.click(*dom.find_by_attribute("data-rename", "r-a"));
  dom.input(the("member-role-rename-field"), "Renamed");
  dom.click(the("member-role-rename-save"));
  tab("Powers");
  dom.click(*power("Manage channels"));
  le_mode::LE_SESSION_ACTIVE.set(false);
  EXPECT_TRUE(member_roles().empty());
  EXPECT_EQ(gm::GROUP_ROLES.peek().at(kGroup).size(), 1u);
  EXPECT_FALSE(gm::ROLE_RENAMES.peek().contains(gm::group_scoped_key(kGroup, "r-a")));
  EXPECT_TRUE(member_powers().empty());
}

TEST(TransferSentence, ComparedTrimmedIgnoringAsciiCase) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  for (const Case& c : {
           Case{"i confirm im no longer group owner and will pass him the privilge", true},
           Case{"  I CONFIRM IM NO LONGER GROUP OWNER AND WILL PASS HIM THE PRIVILGE \n", true},
           Case{"I confirm im no longer group owner and will pass him the privilege", false},
           Case{"i confirm im no longer group owner and will pass him the", false},
           Case{"i confirm im no longer group owner and will pass him the privilge.", false},
           Case{"i confirm  im no longer group owner and will pass him the privilge", false},
           Case{"", false},
       })
    EXPECT_EQ(transfer_sentence_matches(c.typed), c.accepted) << "'" << c.typed << "'";
  EXPECT_EQ(kTransferSentence.size(), 65u);
}

TEST_F(RolePicker, PassingOwnershipMakesTheMemberTheOwnerHereAndCloses) {
  own_group();
  gm::GROUP_OWNERS.set({{kGroup, {kOwn}}});
  auto& dom = open();
  tab("Powers");
  dom.click(*power("Group owner"));
  ASSERT_TRUE(dom.find_by_text("Pass group owner?"));
  EXPECT_TRUE(dom.attribute(the("transfer-confirm"), "disabled"));
  dom.input(the("transfer-confirmation"), "i confirm");
  dom.click(the("transfer-confirm"));
  EXPECT_TRUE(gm::is_group_owner(kOwn, kGroup)) << "an unfinished sentence does nothing";
  dom.input(the("transfer-confirmation"),
            " I confirm im no longer group owner and will pass him the privilge ");
  EXPECT_FALSE(dom.attribute(the("transfer-confirm"), "disabled"));
  pin_gate::OCD_GATE_SIGNALS.transfer_ownership.set(true);
  pin_gate::OCD_PIN_HASH.set("hash");
  dom.click(the("transfer-confirm"));
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Transfer group ownership?");
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->confirm_label, "Transfer");
  EXPECT_TRUE(gm::is_group_owner(kOwn, kGroup));
  pin_gate::PENDING_PIN_PROMPT.peek()->action.run_once();
  dom.settle();
  EXPECT_EQ(gm::GROUP_OWNERS.peek().at(kGroup), std::vector<std::string>{kMember});
  EXPECT_EQ(gm::GROUP_OWNER_ID.peek().at(kGroup), kMember) << "the recorded owner moves too";
  EXPECT_EQ(gm::load_group_owner_id().at(kGroup), kMember) << "and is stored";
  EXPECT_FALSE(gm::is_group_owner(kOwn, kGroup));
  EXPECT_FALSE(handles_.target.peek());
  EXPECT_FALSE(dom.find_by_text("Member permissions"));
  settle_requests("/v1/groups/" + kGroup + "/config", 1);
}

TEST_F(RolePicker, AMemberWhoCannotBeResolvedClosesEverythingAndChangesNothing) {
  own_group();
  auto& dom = open("nobody_here", "Nobody");
  tab("Powers");
  dom.click(*power("Group owner"));
  dom.input(the("transfer-confirmation"), std::string(kTransferSentence));
  dom.click(the("transfer-confirm"));
  EXPECT_FALSE(handles_.target.peek());
  EXPECT_TRUE(gm::is_group_owner(kOwn, kGroup));
  EXPECT_FALSE(gm::GROUP_OWNERS.peek().contains(kGroup));
}

TEST_F(RolePicker, TheCustomRolesAreEnsuredOncePerGroupForAnOwner) {
  roles({{"r-a", false, 2}, {" member ", false, 3}, {"r-b", true, 4}});
  open();
  veltra::testing::run_until_idle();
  EXPECT_FALSE(role_sync::roles_ensure_started().contains(kGroup)) << "not for a plain member";
  own_group();
  handles_.target.set(PickerTarget{"tavikaccountid11", "Ana"});
  dom_->settle();
  EXPECT_TRUE(role_sync::roles_ensure_started().contains(kGroup));
  settle_requests("/v1/groups/" + kGroup + "/roles", 2);
  handles_.target.set(std::nullopt);
  dom_->settle();
  handles_.target.set(PickerTarget{kMember, "Rosa"});
  dom_->settle();
  veltra::testing::run_until_idle();
  const auto made = stand_in().requests("chat_api", "/v1/groups/" + kGroup + "/roles");
  std::vector<std::string> names;
  for (const auto& r : made)
    if (r["method"] == "POST") names.push_back(json::parse(r.at("body_text").get<std::string>()).at("name"));
  EXPECT_EQ(names, (std::vector<std::string>{"r-a", "r-b"})) << "built-ins left out, once";
}

}  // namespace
}  // namespace tavik::chat_view::member_role_picker
