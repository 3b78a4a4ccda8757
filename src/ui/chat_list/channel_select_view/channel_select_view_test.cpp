#include "src/ui/chat_list/channel_select_view/channel_select_view.h"

#include <gtest/gtest.h>

#include "src/ui/chat_list/channel_select_view/channel_actions.h"
#include "src/ui/chat_list/channel_select_view/channel_layout.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/groups_api/my_groups.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::channel_select_view {
namespace {

using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid7";

class ChannelSelect : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state(std::string("demo-account/") + kOwn, nlohmann::json::object());
    // An empty configuration ({config {}}): nobody is named owner unless a test says so.
    stand_in().put_state("groups/grp-garden/config", {{"body_base64", "CgA="}});
  }

  // What the view reported through its callbacks, in call order.
  struct Selected {
    std::vector<std::string> channels;
    std::vector<std::string> groups;
  };

  // The callbacks hold a pointer to the fixture's record, which outlives the DOM a test keeps as a
  // local. The DOM is returned by pointer so that a test can drop it and mount again.
  std::unique_ptr<TestDom> mount(const std::string& group) {
    ChannelSelectViewProps p;
    p.group_id = group;
    p.group_name = "Garden Club";
    Selected* s = &selected_;
    p.on_select_channel = [s](std::string id) { s->channels.push_back(id); };
    p.on_select_group = [s](std::string id, std::string) { s->groups.push_back(id); };
    return std::make_unique<TestDom>(ChannelSelectView, p);
  }

  // The class attribute is matched as a whole, so edit rows need a query of their own. Plain rows
  // come first, then edit rows; the result is in screen order as long as the list is in one mode.
  // The names are the channels' own: a lobby renamed on this device still reads welcome-lobby.
  static std::vector<std::string> rows(TestDom& dom) {
    std::vector<std::string> names;
    for (auto row : dom.find_all_by_attribute("class", "channel-row"))
      names.push_back(*dom.attribute(row, "data-channel"));
    for (auto row : dom.find_all_by_attribute("class", "channel-row channel-row-edit"))
      names.push_back(*dom.attribute(row, "data-channel"));
    return names;
  }

  // Settles before each check, so the condition sees the DOM after pending renders rather than the
  // state before them. A false result means the condition was not met in time.
  static bool settle_until(TestDom& dom, const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }

  Selected selected_;
};

TEST_F(ChannelSelect, AGroupShowsTheLobbyAndTheServicesChannelsOnceItsRolesArrive) {
  auto dom = mount("grp-garden");
  // The lobby-only list can be checked only while no role is known. Roles that are already there
  // let the other channels show at once, so the check is then skipped.
  if (group_members::MEMBER_ROLES.peek().empty())
    EXPECT_EQ(rows(*dom), std::vector<std::string>{"welcome-lobby"}) << "no Agreed role yet";
  const std::vector<std::string> all{"welcome-lobby", "general", "seed-swap", "random"};
  ASSERT_TRUE(settle_until(*dom, [&] { return rows(*dom) == all; }))
      << ::testing::PrintToString(rows(*dom)) << " cache "
      << chat_list::GROUP_CHANNELS_CACHE.peek().DebugString() << " roles "
      << ::testing::PrintToString(group_members::MEMBER_ROLES.peek());
  // The stored layout is checked apart from the rows, because the screen could be right while the
  // store still held the layout from before the service answered.
  EXPECT_EQ(ChannelLayout(chat_list::load_added_channels("grp-garden")).at("Channels"),
            (std::vector<std::string>{"welcome-lobby", "general", "seed-swap", "random"}))
      << "reconciled with the service";
}

TEST_F(ChannelSelect, SearchKeepsMatchesByNameOrShownName) {
  // The service never lists the lobby, so its name is a rename, kept in the
  // group's configuration: FetchGroupConfigResponse {config {channel_renames
  // {"grp-garden::Channels::added::welcome-lobby": "Announcements"}}}.
  stand_in().put_state(
      "groups/grp-garden/config",
      {{"body_base64",
        "Cj1SOwoqZ3JwLWdhcmRlbjo6Q2hhbm5lbHM6OmFkZGVkOjp3ZWxjb21lLWxvYmJ5Eg1Bbm5vdW5jZW1lbnRz"}});
  auto dom = mount("grp-garden");
  // Waits for the rename as well as the rows. The four channels can be listed before the
  // configuration has been applied, and the query "ann" would then match nothing.
  ASSERT_TRUE(settle_until(*dom, [&] {
    return rows(*dom).size() == 4 &&
           chat_list::CHANNEL_RENAMES.peek().contains("grp-garden::Channels::added::welcome-lobby");
  }));
  dom->click(*dom->find_by_attribute("class", "channel-search-open"));
  const auto field = *dom->find_by_attribute("class", "channel-search-field");
  // The first query shows that outer spaces and letter case do not count: "  SEED " finds
  // seed-swap. The lobby is found both by "ann", from Announcements, and by "welcome", from its
  // own name; "zzz" leaves an empty list.
  const struct {
    const char* query;
    std::vector<std::string> shown;
  } cases[] = {
      {"  SEED ", {"seed-swap"}},     {"ann", {"welcome-lobby"}},  // its local name
      {"welcome", {"welcome-lobby"}},                              // its name
      {"gen", {"general"}},           {"zzz", {}},
  };
  for (const auto& c : cases) {
    dom->input(field, c.query);
    EXPECT_EQ(rows(*dom), c.shown) << c.query;
  }
  // Clearing must bring back the full list after the last query, which left no rows.
  dom->click(*dom->find_by_attribute("class", "channel-search-clear"));
  EXPECT_EQ(rows(*dom).size(), 4u);
}

TEST_F(ChannelSelect, EditModeNeedsThePowerAndPassesTheGate) {
  auto dom = mount("grp-garden");
  ASSERT_TRUE(settle_until(*dom, [&] { return rows(*dom).size() == 4; }));
  // Counts rows by their edit class, so zero means the list is not in edit mode.
  auto edit_rows = [&] { return dom->find_all_by_attribute("class", "channel-row channel-row-edit").size(); };
  auto toggle = [&] { dom->click(*dom->find_by_attribute("class", "channel-edit-switch")); };

  // Not the owner: a toast, no edit mode; the access button says why.
  toggle();
  EXPECT_EQ(edit_rows(), 0u);
  // Makes the signed-in account the owner directly, without waiting for a configuration that names
  // it. The same click that was refused above now gets as far as the gate.
  group_members::record_group_owner_id("grp-garden", "tavikaccountid7");

  // The gate on with a PIN: the prompt first, edit mode only after it.
  pin_gate::OCD_GATE_SIGNALS.edit_channel.set(true);
  pin_gate::OCD_PIN_HASH.set("hash");
  toggle();
  dom->settle();
  EXPECT_EQ(edit_rows(), 0u);
  // The prompt must be pending before its action is used below; edit mode is still off at this
  // point.
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title,
            "You are about to edit channel — are you sure you want to proceed?");
  // Runs the action the prompt holds, in place of entering a PIN. Edit mode must come from this
  // action and not from the click on the switch.
  pin_gate::PENDING_PIN_PROMPT.peek()->action.run_once();
  dom->settle();
  EXPECT_EQ(edit_rows(), 4u);
  const auto access = dom->find_all_by_attribute("class", "channel-access");
  // Four rows less the lobby leave three access buttons.
  ASSERT_EQ(access.size(), 3u) << "none on the lobby row";
  EXPECT_EQ(dom->attribute(access[0], "title"), "Who can view and post?");

  // Enter commits a rename once; the blur after it finds nothing to commit.
  auto rename = dom->find_all_by_attribute("class", "channel-rename");
  dom->click(rename[1]);  // general
  auto field = *dom->find_by_attribute("class", "channel-rename-field");
  // The outer spaces are there on purpose: the row has to come back as "lounge", so the commit
  // must trim them.
  dom->input(field, "  lounge  ");
  veltra::KeyboardData enter;
  enter.key = "Enter";
  dom->fire(field, "keydown", enter);
  dom->fire(field, "blur", veltra::FocusData{});
  // The request count is a way out of the wait: with more than 20 requests and no new name it
  // stops, and the checks below decide.
  ASSERT_TRUE(settle_until(
      *dom, [&] { return rows(*dom)[1] == "lounge" || stand_in().requests("chat_api").size() > 20; }));
  // Enter and blur both reach the commit. A count of one shows that the rename was sent and that
  // the blur did not send it again.
  std::size_t patches = 0;
  for (const auto& r : stand_in().requests("chat_api")) patches += r["method"] == "PATCH";
  EXPECT_EQ(patches, 1u);
  // The gate signal is process-wide, so it is switched off again for the tests that follow in the
  // same process.
  pin_gate::OCD_GATE_SIGNALS.edit_channel.set(false);
}

TEST_F(ChannelSelect, DeletingTheCategoryLeavesTheLobbyAlone) {
  // The owner is recorded before mounting, so the edit switch works on the first click.
  group_members::record_group_owner_id("grp-garden", "tavikaccountid7");
  auto dom = mount("grp-garden");
  ASSERT_TRUE(settle_until(*dom, [&] { return rows(*dom).size() == 4; }));
  dom->click(*dom->find_by_attribute("class", "channel-edit-switch"));
  dom->click(*dom->find_by_attribute("class", "channel-category-delete"));
  ASSERT_TRUE(dom->find_by_id("delete-category-dialog"));
  const auto confirm = *dom->find_by_attribute("class", "delete-confirm");
  // The confirm button starts disabled and takes effect once the field holds the word; the spaces
  // typed around it do not matter.
  EXPECT_EQ(dom->attribute(confirm, "disabled"), "true");
  dom->input(*dom->find_by_attribute("class", "delete-confirm-field"), " CONFIRM ");
  dom->click(confirm);
  // Three deletes are expected, for general, seed-swap and random. The lobby is in the category
  // too, but the service has no channel to delete for it.
  ASSERT_TRUE(settle_until(*dom, [&] {
    std::size_t deletes = 0;
    for (const auto& r : stand_in().requests("chat_api")) deletes += r["method"] == "DELETE";
    return deletes == 3;
  }));
  // The condition is never true, so this simply lets 300 ms pass. A late fourth DELETE would then
  // be in the record that the loop below reads.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
  for (const auto& r : stand_in().requests("chat_api")) {
    // A path that ends right after the slash would be a delete sent with an empty channel id,
    // which is what the lobby would produce.
    if (r["method"] == "DELETE") EXPECT_NE(r["path"], "/v1/channels/") << "no DELETE without an id";
  }
  EXPECT_FALSE(dom->find_by_id("delete-category-dialog"));
  EXPECT_FALSE(chat_list::load_added_channels("grp-garden").contains("Welcome Lobby"));
}

// Follows one new channel from the add button through the service's answer and out of edit mode,
// then looks for it in the rows, the stored layout and the channel cache.
TEST_F(ChannelSelect, AChannelAddedInEditModeStaysAfterDone) {
  // The service creates channels for members holding the power only: the owner's own token.
  sign_in("eyJhbGciOiJub25lIn0.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.sig");
  group_members::record_group_owner_id("grp-garden", kOwn);
  auto dom = mount("grp-garden");
  ASSERT_TRUE(settle_until(*dom, [&] { return rows(*dom).size() == 4; }));
  auto toggle = [&] { dom->click(*dom->find_by_attribute("class", "channel-edit-switch")); };
  toggle();
  dom->click(*dom->find_by_attribute("class", "channel-add"));
  // This sees the POST arrive, not its answer. The pause after it gives the answer time to reach
  // the cache before edit mode ends.
  ASSERT_TRUE(settle_until(*dom, [&] {
    for (const auto& r : stand_in().requests("chat_api"))
      if (r["method"] == "POST" && r["path"] == "/v1/groups/grp-garden/channels") return true;
    return false;
  }));
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
  dom->settle();
  ASSERT_EQ(rows(*dom).back(), "new channel");

  toggle();  // Done: the layout follows the cached channels again
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
  dom->settle();
  EXPECT_EQ(rows(*dom),
            (std::vector<std::string>{"welcome-lobby", "general", "seed-swap", "random", "new channel"}));
  // The rows alone would not show whether the name was stored, so the layout is loaded again from
  // the store.
  EXPECT_EQ(ChannelLayout(chat_list::load_added_channels("grp-garden")).at("Channels").back(), "new channel");
  // The last cached entry must be the new channel, since a created record is put into the cache
  // when the service accepts it.
  const auto& cached = chat_list::GROUP_CHANNELS_CACHE.peek().entries().at("grp-garden").entries();
  EXPECT_EQ(cached.rbegin()->name(), "new channel") << "kept for the next start";
}

TEST_F(ChannelSelect, AChannelTheServiceRefusesLeavesTheListAtOnce) {
  sign_in("eyJhbGciOiJub25lIn0.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.sig");
  group_members::record_group_owner_id("grp-garden", kOwn);
  const std::string path = "/v1/groups/grp-garden/channels";
  // The fault covers POST on this path five times, one for each attempt the create makes. Reading
  // the channel list is untouched, so the four rows still load.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"method", "POST"}, {"path", path}, {"status", 403}, {"count", 5}});
  auto dom = mount("grp-garden");
  ASSERT_TRUE(settle_until(*dom, [&] { return rows(*dom).size() == 4; }));
  auto toggle = [&] { dom->click(*dom->find_by_attribute("class", "channel-edit-switch")); };
  toggle();
  // Created after the list has loaded, so that only the waits of the create below depend on it.
  veltra::testing::VirtualClock clock;
  dom->click(*dom->find_by_attribute("class", "channel-add"));
  dom->settle();
  ASSERT_EQ(rows(*dom).back(), "new channel");
  // Counts creates on this path alone; reads of the same path are left out.
  auto posts = [&] {
    std::size_t n = 0;
    for (const auto& r : stand_in().requests("chat_api", path)) n += r["method"] == "POST";
    return n;
  };
  // Five refused attempts, each retry once its wait began.
  for (std::int64_t delay : {1000, 2000, 4000, 8000}) {
    ASSERT_TRUE(settle_until(*dom, [&] { return clock.has_timer_due_in(delay); })) << delay;
    clock.advance(delay);
  }
  ASSERT_TRUE(settle_until(*dom, [&] { return posts() == 5; }));
  // Leaves time for the fifth refusal to be handled, because the count above is reached when the
  // request arrives.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
  dom->settle();
  EXPECT_EQ(rows(*dom), (std::vector<std::string>{"welcome-lobby", "general", "seed-swap", "random"}))
      << "still in edit mode, the channel is gone";
  toggle();  // Done
  dom->settle();
  EXPECT_EQ(rows(*dom), (std::vector<std::string>{"welcome-lobby", "general", "seed-swap", "random"}));
  // Every stored category is searched, so a name left under a different heading is found too.
  for (const auto& [category, names] : chat_list::load_added_channels("grp-garden"))
    EXPECT_EQ(std::ranges::count(names, std::string("new channel")), 0) << "Done stores no trace of it";
}

TEST_F(ChannelSelect, TheRailFollowsTheGroupsAndItsMenuMovesThem) {
  // Builds a group row with just the id and name, which is what the rail takes from it.
  auto row = [](const char* id, const char* name) {
    wire::UserGroupRecord r;
    r.set_id(id);
    r.set_name(name);
    return r;
  };
  groups_api::USER_GROUPS.set({row("g-a", "Alpha"), row("grp-garden", "Garden Club")});
  auto dom = mount("grp-garden");
  // Reads the stored order in USER_GROUPS, not the order of the tiles on screen.
  auto rail_order = [&] {
    std::vector<std::string> ids;
    for (const auto& r : groups_api::USER_GROUPS.peek()) ids.push_back(r.id());
    return ids;
  };
  EXPECT_EQ(dom->find_all_by_attribute("class", "rail-tile rail-tile-current").size(), 1u);

  // Move Up on the first group changes nothing and closes the menu; Move Down swaps.
  dom->fire(*dom->find_by_attribute("data-group-id", "g-a"), "contextmenu", veltra::MouseData{});
  ASSERT_TRUE(dom->find_by_id("rail-menu"));
  dom->click(*dom->find_by_attribute("class", "rail-move-up"));
  EXPECT_FALSE(dom->find_by_id("rail-menu"));
  EXPECT_EQ(rail_order(), (std::vector<std::string>{"g-a", "grp-garden"})) << "saved, unmoved";
  dom->fire(*dom->find_by_attribute("data-group-id", "g-a"), "contextmenu", veltra::MouseData{});
  dom->click(*dom->find_by_attribute("class", "rail-move-down"));
  EXPECT_EQ(rail_order(), (std::vector<std::string>{"grp-garden", "g-a"}));

  // A group that arrives while the view is open goes last, whatever its stored place.
  groups_api::USER_GROUPS.set({row("g-new", "New"), row("grp-garden", "Garden Club"), row("g-a", "Alpha")});
  // The new group is first in USER_GROUPS but unknown to the rail, which holds grp-garden and g-a.
  // Those two keep their places and g-new follows them.
  dom->settle();
  const auto tile_new = dom->find_by_attribute("data-group-id", "g-new");
  ASSERT_TRUE(tile_new);
  const std::string html = dom->html();
  // Tiles are written to the HTML in rail order, so a later position in the text means a lower
  // place on the rail.
  EXPECT_GT(html.find("data-group-id=\"g-new\""), html.find("data-group-id=\"g-a\""));

  dom->click(*tile_new);
  EXPECT_EQ(selected_.groups, std::vector<std::string>{"g-new"});
}

// The props keep the old name throughout, so the new title can only have come from the group's row
// in USER_GROUPS.
TEST_F(ChannelSelect, ALiveRenameReachesTheHeader) {
  wire::UserGroupRecord row;
  row.set_id("grp-garden");
  row.set_name("Garden Club");
  groups_api::USER_GROUPS.set({row});
  auto dom = mount("grp-garden");
  auto title = [&] { return dom->text(*dom->find_by_attribute("class", "channel-select-title")); };
  EXPECT_EQ(title(), "Garden Club");
  // Another member's rename, as the group event writes it into the row.
  row.set_name("Allotment Society");
  groups_api::USER_GROUPS.set({row});
  dom->settle();
  EXPECT_EQ(title(), "Allotment Society");
}

TEST_F(ChannelSelect, TheConfigurationIsReadOnceARunTheAccessEveryOpen) {
  // FetchGroupConfigResponse {config {group_owners: "tavikaccountid7"}}, in base64.
  stand_in().put_state("groups/grp-garden/config", {{"body_base64", "ChFyD3RhdmlrYWNjb3VudGlkNw=="}});
  // The DOM is destroyed at the end of each pass, which makes the second pass a fresh open in the
  // same process. After pass i the access list must have been requested i + 1 times.
  for (int i = 0; i < 2; ++i) {
    auto dom = mount("grp-garden");
    ASSERT_TRUE(settle_until(*dom, [&] {
      return stand_in().requests("chat_api", "/v1/groups/grp-garden/channel-access").size() ==
             std::size_t(i + 1);
    }));
    // Gives a second configuration request time to show up before the total is checked.
    veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(200));
  }
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/groups/grp-garden/config").size(), 1u);
  // No owner was recorded by hand here, so the answer has to come from the configuration that was
  // read.
  EXPECT_TRUE(groups_api::self_is_group_owner("grp-garden")) << "the configuration names the owners";
}

}  // namespace
}  // namespace tavik::channel_select_view
