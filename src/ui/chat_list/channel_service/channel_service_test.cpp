#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_list/channel_service/channel_operations.h"
#include "src/ui/chat_list/channel_service/channel_reorder.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/logging.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"

namespace tavik::channel_service {
namespace {

// The tests share this group, so SetUp has to put its state back on both sides.
constexpr const char* kGroup = "g-e2e";
// Used for the service's channels and for the cached records, so an id taken from either side
// addresses the same channel.
const std::vector<std::string> kIds{"00000001-0000-4000-8000-000000000001",
                                    "00000002-0000-4000-8000-000000000001",
                                    "00000003-0000-4000-8000-000000000001"};

// Starts a test with general, random and old at positions 0, 1 and 2, both on the service and in
// the cache, and with a fake page that collects toasts.
class ChannelService : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    nlohmann::json channels = nlohmann::json::array();
    const char* names[] = {"general", "random", "old"};
    for (int i = 0; i < 3; ++i)
      channels.push_back({{"channel_uuid", kIds[i]}, {"name", names[i]}, {"display_order", i}});
    // Makes the service refuse to delete "old" and answer that it can just be archived. The cached
    // record does not carry this, so the outcome has to come from the answer.
    channels[2]["archive_only"] = true;
    stand_in().put_state(std::string("groups/") + kGroup + "/channels", {{"channels", channels}});
    cache_from_service();
  }

  // Sends no request: it writes by hand the same three records that SetUp gives the service, and
  // the two lists must be kept alike.
  void cache_from_service() {
    chat_list::ChannelRecordsList list;
    const char* names[] = {"general", "random", "old"};
    for (int i = 0; i < 3; ++i) {
      wire::ChannelRecord* r = list.add_entries();
      r->set_channel_uuid(kIds[i]);
      r->set_name(names[i]);
      r->set_display_order(i);
    }
    chat_list::GROUP_CHANNELS_CACHE.with_mut(
        [&](chat_list::GroupChannelsCacheMap& cache) { (*cache.mutable_entries())[kGroup] = list; });
  }

  // Needs a cache entry for kGroup, as at() does not accept a missing key.
  static std::vector<std::string> cached_names() {
    std::vector<std::string> names;
    for (const auto& r : chat_list::GROUP_CHANNELS_CACHE.peek().entries().at(kGroup).entries())
      names.push_back(r.name());
    return names;
  }

  // The changes the service accepted, in order of arrival, with the method, the channel and the
  // fields sent.
  nlohmann::json writes() {
    return stand_in().get_state(std::string("groups/") + kGroup + "/channels")["writes"];
  }

  // The toasts shown, in order.
  std::vector<std::string> toasts() const {
    std::vector<std::string> shown;
    for (const auto& script : page_.scripts()) {
      const std::string& source = script->source();
      auto at = source.find("t.textContent=");
      // The offset 15 is the 14 characters of the marker plus the opening quote. For
      // t.textContent="Hi"; the closing quote is at 17, so the length is 17-0-15=2 and the result
      // is Hi. Scripts without the marker are passed over.
      if (at != std::string::npos) shown.push_back(source.substr(at + 15, source.find("\";", at) - at - 15));
    }
    return shown;
  }

  // Uses one id for both channel_id and channel_uuid, so the request and the cache lookup aim at
  // the same channel.
  static DeleteRequest request(int index, const char* name) {
    return {kGroup, kIds[index], kIds[index], name, "Channels"};
  }

  // Declared before the installation that refers to it, so that it is destroyed after it.
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
};

TEST_F(ChannelService, DeleteOutcomes) {
  int pushes = 0;
  install_channel_service_hooks({.push_group_config = [&](const std::string&) { ++pushes; }});

  // Success changes only the cache.
  run(delete_channel_task(request(1, "random")));
  EXPECT_EQ(cached_names(), (std::vector<std::string>{"general", "old"}));
  EXPECT_TRUE(chat_list::load_added_channels(kGroup).empty());
  EXPECT_TRUE(toasts().empty());

  // Archive-only: archived once (case ignored), the archive request, the push, the toast.
  chat_list::ARCHIVED_CHANNELS.set({{kGroup, {"OLD"}}});
  run(delete_channel_task(request(2, "old")));
  EXPECT_EQ(chat_list::ARCHIVED_CHANNELS.peek().at(kGroup), std::vector<std::string>{"OLD"});
  EXPECT_EQ(writes().back()["method"], "ARCHIVE");
  EXPECT_EQ(pushes, 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{kArchiveOnlyToast});
  EXPECT_EQ(cached_names(), (std::vector<std::string>{"general", "old"})) << "the record stays";

  // Other refusals, a network failure and an empty id: restored once, with the toast.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/channels/" + kIds[0]}, {"status", 500}, {"count", 1}});
  run(delete_channel_task(request(0, "general")));
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/channels/" + kIds[0]}, {"action", "close"}, {"count", 2}});
  // The client repeats a closed request by itself, so the fault closes two to make this one delete
  // fail.
  run(delete_channel_task(request(0, "general")));
  DeleteRequest no_id = request(0, "general");
  no_id.channel_id.clear();
  run(delete_channel_task(no_id));
  // Three failed deletes put the name back once, because a name already in the category is not
  // added again.
  EXPECT_EQ(chat_list::load_added_channels(kGroup).at("Channels"), std::vector<std::string>{"general"});
  // One toast for the archived channel and three for the failed deletes.
  EXPECT_EQ(toasts().size(), 4u);
  EXPECT_EQ(toasts().back(), kDeleteFailedToast);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/channels/").size(), 0u) << "the empty id was not sent";
  // The hook holds a reference to the local `pushes`, so it must be gone before this test returns.
  install_channel_service_hooks({});
}

TEST_F(ChannelService, RenameOutcomes) {
  // Matched by trimmed, case-ignored name; the list fetched replaces the cache.
  EXPECT_EQ(run(rename_channel(kGroup, "  GENERAL ", "lounge")), RenameOutcome::Renamed);
  // The renamed record takes the place of the old one with the same uuid, so the order stays.
  EXPECT_EQ(cached_names(), (std::vector<std::string>{"lounge", "random", "old"}));
  EXPECT_EQ(writes().back()["fields"], (nlohmann::json{{"name", "lounge"}})) << "only the name";

  // The list fetch failing: the cached id still renames; no match at all is 0 without a request.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", std::string("/v1/groups/") + kGroup + "/channels"},
                        {"status", 500}});
  // No count is set on the fault, so from here on the list cannot be fetched and the remaining
  // renames live off the cache.
  EXPECT_EQ(run(rename_channel(kGroup, "random", "chatter")), RenameOutcome::Renamed);
  const std::size_t before = writes().size();
  EXPECT_EQ(run(rename_channel(kGroup, "nowhere", "x")), RenameOutcome::NotFound);
  EXPECT_EQ(writes().size(), before);
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/channels/" + kIds[2]}, {"status", 500}});
  // The name is found in the cache, so this is a refused rename and not a missing channel.
  EXPECT_EQ(run(rename_channel(kGroup, "old", "older")), RenameOutcome::Failed);
}

TEST_F(ChannelService, PositionsAreSentOnlyWhereTheyDifferAndAMoveToTheTopCarriesItsZero) {
  // Random to the top: random 0 (was 1), general 1 (was 0); "old" keeps 2. The
  // lobby and a name the service does not list take no position.
  apply_channel_positions(kGroup, {"welcome-lobby", " RANDOM", "local only", "general", "old"});
  // The requests run in detached tasks, so nothing needs to have arrived when
  // apply_channel_positions returns.
  ASSERT_TRUE(veltra::testing::run_until([&] { return writes().size() >= 2; })) << writes().dump();
  // The two writes go out together, so they may reach the service in either order.
  std::map<std::string, nlohmann::json> by_channel;
  for (const auto& w : writes()) by_channel[w["channel"].get<std::string>()] = w["fields"];
  // A zero is the default of a numeric protobuf field and is easily dropped on the way; the write
  // must still carry it.
  EXPECT_EQ(by_channel[kIds[1]], (nlohmann::json{{"display_order", 0}})) << writes().dump();
  EXPECT_EQ(by_channel[kIds[0]], (nlohmann::json{{"display_order", 1}})) << writes().dump();

  // Once the cache holds the positions nothing more is sent; no cache entry sends nothing.
  apply_channel_positions(kGroup, {"random", "general", "old"});
  apply_channel_positions("g-none", {"random"});
  // Lets wrongly started requests reach the service; without this the unchanged count would prove
  // nothing.
  veltra::testing::run_until_idle();
  EXPECT_EQ(writes().size(), 2u);
  // Guards against a lookup that inserts the group it asks for.
  EXPECT_FALSE(chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains("g-none"));
}

TEST_F(ChannelService, TheReconcileWritesTheOwnRolesOnceAndAForcedOneSupersedes) {
  stand_in().put_state(std::string("member-roles/") + kGroup + "/tavikaccountid7",
                       {{"roles", {"Mod", "Agreed"}}});
  refresh_member_roles(kGroup, false);
  // The second call comes before the first has ended and must not send a request of its own; the
  // count of one below covers both.
  refresh_member_roles(kGroup, false);  // one runs already
  // Whatever the name suggests, the group's presence in MEMBER_ROLES_STALE is what shows here that
  // the reconcile has ended.
  ASSERT_TRUE(veltra::testing::run_until([] { return MEMBER_ROLES_STALE->contains(kGroup); }));
  EXPECT_EQ(stand_in()
                .requests("chat_api", std::string("/v1/groups/") + kGroup + "/members/tavikaccountid7/roles")
                .size(),
            1u);
  // The service listed Mod before Agreed; the stored roles are expected in alphabetical order.
  EXPECT_EQ(group_members::MEMBER_ROLES.peek().at(std::string(kGroup) + "::tavikaccountid7"),
            (std::vector<std::string>{"Agreed", "Mod"}));
  refresh_member_roles(kGroup, false);  // fresh: nothing
  veltra::testing::run_until_idle();
  EXPECT_EQ(stand_in()
                .requests("chat_api", std::string("/v1/groups/") + kGroup + "/members/tavikaccountid7/roles")
                .size(),
            1u);
}

TEST_F(ChannelService, TheReconcileReadsTheOwnPowersAfterTheRolesAndAForcedOneReadsThemAgain) {
  const std::string key = std::string(kGroup) + "::tavikaccountid7";
  const std::string path = std::string("permissions/") + kGroup + "/tavikaccountid7";
  // One key with a known label and one without: the first is stored as its label, the second is
  // left out.
  stand_in().put_state(path, {{"permissions", {"manage_channels", "unknown_key"}}});
  refresh_member_roles(kGroup, false);
  ASSERT_TRUE(veltra::testing::run_until([&] { return group_members::MEMBER_POWERS.peek().contains(key); }));
  EXPECT_EQ(group_members::MEMBER_POWERS.peek().at(key), (std::vector<std::string>{"Manage channels"}));

  // A role change: the forced reconcile brings the new powers.
  stand_in().put_state(path, {{"permissions", {"pin"}}});
  // Must be forced, since the reconcile has just run and an unforced call so soon after it would
  // send nothing.
  refresh_member_roles(kGroup, true);
  ASSERT_TRUE(veltra::testing::run_until([&] {
    // at() is fine inside the wait because the first reconcile has already stored an entry under
    // this key.
    return group_members::MEMBER_POWERS.peek().at(key) == std::vector<std::string>{"Pin messages"};
  }));
}

TEST_F(ChannelService, AForcedReconcileSupersedesAndOneWithoutIdentityGivesUpAfterFourTries) {
  veltra::testing::VirtualClock clock;
  veltra::testing::LogCapture log(veltra::log::logger("chat_list"));
  // An empty session leaves the reconcile without an account id, so its tries end at the identity
  // check.
  app_client_store::set_value(models::AccountSession{});  // nobody signed in
  refresh_member_roles(kGroup, false);
  for (int i = 0; i < 4; ++i) {
    // Lets the current try log its line and arm its next wait before the clock moves; advancing
    // first would pass time that no timer is waiting for.
    veltra::testing::run_until_idle();
    clock.advance(8000);
  }
  veltra::testing::run_until_idle();
  std::vector<std::string> expected(
      4, "warning roles-reconcile: signed-in identity not readable yet; will retry");
  expected.push_back(
      "warning roles-reconcile: retries exhausted — MEMBER_ROLES may be stale for this group until the next "
      "group "
      "open or role_change frame");
  // Five lines: one for each of the four tries and one for giving up.
  EXPECT_EQ(log.lines(), expected);

  // A forced start while the first waits: the first ends silently.
  refresh_member_roles(kGroup, false);
  // Gives the first reconcile time for its one try, so that it is waiting when the forced one
  // takes over.
  veltra::testing::run_until_idle();
  refresh_member_roles(kGroup, true);
  for (int i = 0; i < 4; ++i) {
    veltra::testing::run_until_idle();
    clock.advance(8000);
  }
  veltra::testing::run_until_idle();
  // The log still holds the five lines from before. The first reconcile adds 1 and the second 4+1,
  // which makes 5+6=11; a further line would mean that the replaced one went on after its wait.
  EXPECT_EQ(log.lines().size(), expected.size() + 2 + 4)
      << "one attempt of the first, four and the end of the second";
}

}  // namespace
}  // namespace tavik::channel_service
