#include "src/ui/state/group_config_sync/group_profile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/testing/run.h"

namespace tavik::group_config_sync {
namespace {

using nlohmann::json;

constexpr const char* kGroup = "grp-rename";
// FetchGroupConfigResponse {config {group_owners: "tavikaccountid7"}}: the
// signed-in account owns the group. The empty one names no owner.
constexpr const char* kOwnedConfig = "ChFyD3RhdmlrYWNjb3VudGlkNw==";
constexpr const char* kEmptyConfig = "CgA=";

wire::UserGroupRecord row(std::string name, std::string bio) {
  wire::UserGroupRecord r;
  r.set_id(kGroup);
  r.set_name(std::move(name));
  r.set_bio(std::move(bio));
  return r;
}

class GroupProfile : public api::StandInTest {
 protected:
  // Loads the group's configuration as the channel screen does, so the
  // owner is known and a push has something to send.
  void load_config(const char* config_base64) {
    stand_in().put_state(std::string("groups/") + kGroup + "/config", {{"body_base64", config_base64}});
    stand_in().put_state(
        std::string("groups/") + kGroup,
        {{"group_id", kGroup}, {"name", "Cats"}, {"searchable", false}, {"group_link_enabled", false}});
    // The row goes to storage and to the signal alike, so the cases that change nothing still read
    // it back after the signals are reset.
    groups_api::save_user_groups({row("Cats", "Cat people")});
    groups_api::USER_GROUPS.set({row("Cats", "Cat people")});
    // Counted before the load starts, so settle waits for the tasks the load adds and not for
    // those already running.
    const std::size_t before = veltra::testing::live_task_count();
    ensure_group_config(kGroup);
    settle(before);
  }
  static void settle(std::size_t tasks) {
    // A timeout fails the test, but the assertion returns only from settle, so the caller goes on.
    ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks; },
                                           std::chrono::seconds(20)));
  }
  // Counts by method, because the same path can be both read and written: loading must not count
  // as a push.
  std::size_t requests_with(const std::string& path, const std::string& method) const {
    std::size_t n = 0;
    for (const auto& r : stand_in().requests("chat_api", path)) n += r.at("method") == method ? 1 : 0;
    return n;
  }
};

TEST_F(GroupProfile, OnlyARealChangeWithThePowerIsStoredPushedAndSent) {
  struct Case {
    const char* what;
    const char* config;
    std::optional<std::string> name;
    std::optional<std::string> bio;
    wire::UserGroupRecord stored;
    bool changed;
    bool patched;
  };
  // The last two flags differ for a bio edit: it is stored and pushed but not patched. In the last
  // case " " trims to nothing, so the name stays "Cats" while the empty bio replaces "Cat people".
  const std::vector<Case> cases = {
      {"no power", kEmptyConfig, "Lions", "Lion people", row("Cats", "Cat people"), false, false},
      {"blank name", kOwnedConfig, " \t\n", std::nullopt, row("Cats", "Cat people"), false, false},
      {"same name once trimmed", kOwnedConfig, "  Cats ", std::nullopt, row("Cats", "Cat people"), false,
       false},
      {"same name and bio", kOwnedConfig, "Cats", "Cat people", row("Cats", "Cat people"), false, false},
      {"a new name", kOwnedConfig, "  Lions ", std::nullopt, row("Lions", "Cat people"), true, true},
      {"a bio only", kOwnedConfig, std::nullopt, "Lion people", row("Cats", "Lion people"), true, false},
      {"a blank name beside a new bio", kOwnedConfig, " ", "", row("Cats", ""), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts over with a new account and an empty request log, or the exact counts below
    // would include earlier cases.
    app_client_store::testing::start_fresh_account();
    stand_in().reset();
    sign_in(kToken);
    load_config(c.config);
    const std::string config_path = std::string("/v1/groups/") + kGroup + "/config";

    // Taken after the load has settled, so only the tasks of the save are waited for.
    const std::size_t before = veltra::testing::live_task_count();
    save_group_profile(kGroup, c.name, c.bio);
    settle(before);

    ASSERT_EQ(groups_api::USER_GROUPS.peek().size(), 1u);
    EXPECT_EQ(groups_api::USER_GROUPS.peek()[0], c.stored);
    EXPECT_EQ(user_state_sync::testing::user_state_push_owed(), c.changed) << "the user-state push";
    veltra::reset_all_global_signals();  // what was saved reads back
    EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0), c.stored);
    EXPECT_EQ(requests_with(config_path, "PUT"), c.changed ? 1u : 0u) << "the configuration push";
    const json patches = stand_in().requests("chat_api", std::string("/v1/groups/") + kGroup);
    // Asserted, not just expected, because the next lines index the first request.
    ASSERT_EQ(patches.size(), c.patched ? 1u : 0u);
    if (c.patched) {
      EXPECT_EQ(patches[0].at("method"), "PATCH");
      // The body holds the trimmed name alone; the bio travels only with the two pushes.
      EXPECT_EQ(json::parse(patches[0].at("body_text").get<std::string>()), json({{"name", "Lions"}}));
    }
  }
}

TEST_F(GroupProfile, AGroupWithoutAStoredRowIsLeftAlone) {
  // The owned configuration grants the power, so the missing row is what stops the save.
  load_config(kOwnedConfig);
  groups_api::USER_GROUPS.set({});
  save_group_profile(kGroup, "Lions", "Lion people");
  EXPECT_TRUE(groups_api::USER_GROUPS.peek().empty());
  EXPECT_FALSE(user_state_sync::testing::user_state_push_owed());
  EXPECT_TRUE(stand_in().requests("chat_api", std::string("/v1/groups/") + kGroup).empty());
}

}  // namespace
}  // namespace tavik::group_config_sync
