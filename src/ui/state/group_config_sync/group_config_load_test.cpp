#include "src/ui/state/group_config_sync/group_config_load.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/models/base64.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_config_sets.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/proto/group_records.pb.h"
#include "src/ui/state/group_config_sync/group_profile.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/testing/run.h"

namespace tavik::group_config_sync {
namespace {

constexpr const char* kGroup = "grp-config";
constexpr const char* kSelf = "tavikaccountid7";  // the fixture's signed-in account

// g_base64_encode hands its buffer to the caller, so the text is copied before the buffer is
// freed.
std::string base64(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

// What the service keeps: two owners, a locked channel, a role rename.
wire::GroupConfigSnapshot service_config() {
  wire::GroupConfigSnapshot s;
  s.add_group_owners(kSelf);
  s.add_group_owners("tavikaccountid8");
  s.add_locked_channels(std::string(kGroup) + "::frozen");
  (*s.mutable_role_renames())["r-a"] = "Gardeners";
  s.set_name("Cats");
  return s;
}

// Fixture with one group named "Cats" both locally and on the service. Call mark() before starting
// work and settle() after it; serve() and held() write and read the same service state, so held()
// shows the result of a PUT.
class GroupConfigLoad : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    wire::UserGroupRecord row;
    row.set_id(kGroup);
    row.set_name("Cats");
    groups_api::save_user_groups({row});
    groups_api::USER_GROUPS.set({row});
    stand_in().put_state(
        std::string("groups/") + kGroup,
        {{"group_id", kGroup}, {"name", "Cats"}, {"searchable", false}, {"group_link_enabled", false}});
  }
  // The next read of the configuration meets `fault` (a status, or a delay).
  static void fault_next_read(nlohmann::json fault) {
    fault["service"] = "chat_api";
    fault["method"] = "GET";
    fault["path"] = std::string("/v1/groups/") + kGroup + "/config";
    // Used up after one read, so the next read gets the served configuration without the test
    // having to remove the fault.
    fault["count"] = 1;
    stand_in().add_fault(fault);
  }
  // The next read of the configuration fails.
  static void fail_next_read() { fault_next_read({{"status", 500}}); }
  // The configuration is wrapped in the fetch response message, because the stored bytes are what
  // a GET returns as its body.
  void serve(const wire::GroupConfigSnapshot& config) {
    groups_api::FetchGroupConfigResponse body;
    *body.mutable_config() = config;
    stand_in().put_state(std::string("groups/") + kGroup + "/config",
                         {{"body_base64", base64(body.SerializeAsString())}});
  }
  // Waits until the task count is back at the level mark() noted, which covers the read and the
  // push that the read starts.
  static void settle() {
    ASSERT_TRUE(veltra::testing::run_until([] { return veltra::testing::live_task_count() <= tasks_before_; },
                                           std::chrono::seconds(20)));
  }
  static void mark() { tasks_before_ = veltra::testing::live_task_count(); }
  // The methods sent to the group's configuration, in order.
  std::vector<std::string> config_calls() const {
    std::vector<std::string> methods;
    for (const auto& r : stand_in().requests("chat_api", std::string("/v1/groups/") + kGroup + "/config")) {
      methods.push_back(r.at("method"));
    }
    return methods;
  }
  // The configuration the service holds now.
  wire::GroupConfigSnapshot held() const {
    const auto state = stand_in().get_state(std::string("groups/") + kGroup + "/config");
    groups_api::FetchGroupConfigResponse body;
    // Text that is not valid base64 makes value() throw, while bytes that do not parse only record
    // a failure and leave the body incomplete.
    EXPECT_TRUE(body.ParseFromString(
        models::decode_base64_standard(state.at("body_base64").get<std::string>()).value()));
    return body.config();
  }
  // Static because settle() and its captureless lambda read it. It therefore keeps its value from
  // one test to the next, and each test calls mark() before its first settle().
  static inline std::size_t tasks_before_ = 0;
};

using Calls = std::vector<std::string>;

TEST_F(GroupConfigLoad, EnsureReadsOnceAndAgainAfterAFailure) {
  serve(service_config());
  fail_next_read();
  mark();
  ensure_group_config(kGroup);
  settle();
  EXPECT_EQ(config_calls(), Calls{"GET"});
  // A failed read applies nothing and leaves the group unmarked, which is why the next ask may
  // read again.
  EXPECT_TRUE(group_members::GROUP_OWNERS.peek().empty());

  ensure_group_config(kGroup);
  settle();
  // The group is marked as read by now, so this ask returns before starting a task.
  ensure_group_config(kGroup);
  settle();
  EXPECT_EQ(config_calls(), (Calls{"GET", "GET"})) << "read again after the failure, then never";
  EXPECT_EQ(group_members::GROUP_OWNERS.peek().at(kGroup),
            (std::vector<std::string>{kSelf, "tavikaccountid8"}));
  EXPECT_TRUE(groups_api::LOCKED_CHANNELS.peek().contains(std::string(kGroup) + "::frozen"));
}

TEST_F(GroupConfigLoad, AnAskWhileTheReadIsOnItsWayJoinsIt) {
  serve(service_config());
  fault_next_read({{"action", "delay"}, {"delay_ms", 300}});
  mark();
  ensure_group_config(kGroup);  // the channel list opened
  // The first ask notes the group as being read before its task is started, so this one returns at
  // once, however slow the answer is.
  ensure_group_config(kGroup);  // and opened again before the answer came
  settle();
  EXPECT_EQ(config_calls(), Calls{"GET"});
  EXPECT_EQ(group_members::GROUP_OWNERS.peek().at(kGroup),
            (std::vector<std::string>{kSelf, "tavikaccountid8"}));
}

TEST_F(GroupConfigLoad, ARenameBeforeAnyReadIsPushedAfterTheReadWithTheServicesOwnersKept) {
  serve(service_config());
  // The device knows one owner and the service two. A push built from local state alone would drop
  // tavikaccountid8, so the owners checked below show that the read came first.
  group_members::record_group_owner_id(kGroup, kSelf);  // the group record said so: "Manage channels"
  mark();
  // Saving the profile asks for a push itself, so two pushes wait after the next call. Waiting
  // groups are kept in a set, and the one read therefore leads to one PUT.
  save_group_profile(kGroup, "Lions", std::nullopt);
  push_group_config(kGroup);  // a second edit before the read rides on the same read
  settle();
  EXPECT_EQ(config_calls(), (Calls{"GET", "PUT"}));
  const wire::GroupConfigSnapshot pushed = held();
  EXPECT_EQ(pushed.name(), "Lions");
  EXPECT_EQ(std::vector<std::string>(pushed.group_owners().begin(), pushed.group_owners().end()),
            (std::vector<std::string>{kSelf, "tavikaccountid8"}));
  EXPECT_EQ(std::vector<std::string>(pushed.locked_channels().begin(), pushed.locked_channels().end()),
            std::vector<std::string>{std::string(kGroup) + "::frozen"});
  EXPECT_EQ(pushed.role_renames().at("r-a"), "Gardeners");
  // The read brings the name "Cats", so "Lions" here shows that the local edit was laid over the
  // read configuration before it was applied.
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "Lions") << "the read did not undo the local edit";

  mark();
  push_group_config(kGroup);
  settle();
  // The last push adds a PUT and no second GET, since the group is marked as read.
  EXPECT_EQ(config_calls(), (Calls{"GET", "PUT", "PUT"})) << "after the read a push goes at once";
}

TEST_F(GroupConfigLoad, ARoleAddedAndOwnershipPassedBeforeAnyReadSurviveTheRead) {
  wire::GroupConfigSnapshot config = service_config();
  // Gives the service a role that the device does not know, so the result must join both lists and
  // not pick one of them.
  config.add_roles()->set_name("r-a");
  serve(config);
  group_members::record_group_owner_id(kGroup, kSelf);
  mark();
  // As the role builder adds a role and the transfer passes ownership on.
  group_members::GROUP_ROLES.with_mut([](group_members::GroupRoleLists& lists) {
    lists[kGroup].push_back({.name = "r-new", .hoist = false, .position = 1});
  });
  // The edit names the role because the read comes later: a local role that no edit names would be
  // replaced by the service's list.
  push_group_config(kGroup, {.roles_added = {"r-new"}});
  group_members::GROUP_OWNERS.with_mut(
      [](group_members::TextListMap& owners) { owners[kGroup] = {"tavikaccountid5"}; });
  // These edits are merged with those of the push before, so the single PUT carries both the new
  // role and the transfer.
  push_group_config(kGroup, {.owners_added = {"tavikaccountid5"}, .owners_removed = {kSelf}});
  settle();
  EXPECT_EQ(config_calls(), (Calls{"GET", "PUT"}));
  const wire::GroupConfigSnapshot pushed = held();
  ASSERT_EQ(pushed.roles_size(), 2);
  EXPECT_EQ(pushed.roles(0).name(), "r-a");
  EXPECT_EQ(pushed.roles(1).name(), "r-new");
  // The service's owners are kSelf and tavikaccountid8. Removing kSelf and adding tavikaccountid5
  // leaves tavikaccountid8 first and the new owner after it.
  EXPECT_EQ(std::vector<std::string>(pushed.group_owners().begin(), pushed.group_owners().end()),
            (std::vector<std::string>{"tavikaccountid8", "tavikaccountid5"}));
  // The local signal is checked as well as the pushed copy, because the merged configuration is
  // applied on the device before it is sent.
  EXPECT_EQ(group_members::GROUP_OWNERS.peek().at(kGroup),
            (std::vector<std::string>{"tavikaccountid8", "tavikaccountid5"}))
      << "the read did not undo the transfer";
  EXPECT_EQ(group_members::GROUP_ROLES.peek().at(kGroup).size(), 2u);
}

// A failed read keeps the push that waited for it: the next read that
// succeeds sends it, with the edits of the pushes made meanwhile, whether a
// later push or the group's next open starts that read.
TEST_F(GroupConfigLoad, APushWaitingForAFailedReadGoesWithTheNextRead) {
  wire::GroupConfigSnapshot config = service_config();
  config.add_roles()->set_name("r-a");
  serve(config);
  group_members::record_group_owner_id(kGroup, kSelf);
  fail_next_read();
  mark();
  save_group_profile(kGroup, "Lions", std::nullopt);
  settle();
  // No PUT follows the failure: the task ends before it takes the group out of the waiting set, so
  // the push stays owed.
  EXPECT_EQ(config_calls(), Calls{"GET"});
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "Lions");

  // The next open of the group reads again: the owed push follows.
  mark();
  // This call brings no edit and asks for no push. The PUT below can come only from the one still
  // waiting.
  ensure_group_config(kGroup);
  settle();
  EXPECT_EQ(config_calls(), (Calls{"GET", "GET", "PUT"}));
  EXPECT_EQ(held().name(), "Lions");
  // The rename exists only on the service, so its presence shows that the late push was also built
  // on a read.
  EXPECT_EQ(held().role_renames().at("r-a"), "Gardeners");
}

TEST_F(GroupConfigLoad, APushAfterAFailedReadReadsAgainAndCarriesBothEdits) {
  wire::GroupConfigSnapshot config = service_config();
  config.add_roles()->set_name("r-a");
  serve(config);
  group_members::record_group_owner_id(kGroup, kSelf);
  fail_next_read();
  mark();
  group_members::GROUP_ROLES.with_mut([](group_members::GroupRoleLists& lists) {
    lists[kGroup].push_back({.name = "r-new", .hoist = false, .position = 1});
  });
  // The read this starts fails, so the named role must stay in the waiting edits until a later
  // read succeeds.
  push_group_config(kGroup, {.roles_added = {"r-new"}});
  settle();
  EXPECT_EQ(config_calls(), Calls{"GET"});

  mark();
  // This push names no edits of its own. Merging it into the waiting ones must not lose r-new, and
  // the new ask starts the second read.
  save_group_profile(kGroup, "Lions", std::nullopt);
  settle();
  EXPECT_EQ(config_calls(), (Calls{"GET", "GET", "PUT"}));
  const wire::GroupConfigSnapshot pushed = held();
  EXPECT_EQ(pushed.name(), "Lions");
  ASSERT_EQ(pushed.roles_size(), 2) << "the role added before the failed read";
  EXPECT_EQ(pushed.roles(0).name(), "r-a");
  EXPECT_EQ(pushed.roles(1).name(), "r-new");
  // No waiting edit names an owner, so the service's two owners stand, although the device had
  // recorded only kSelf.
  EXPECT_EQ(std::vector<std::string>(pushed.group_owners().begin(), pushed.group_owners().end()),
            (std::vector<std::string>{kSelf, "tavikaccountid8"}));
}

}  // namespace
}  // namespace tavik::group_config_sync
