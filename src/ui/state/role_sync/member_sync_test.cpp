#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/group_notices/agreement_sync.h"
#include "src/ui/group_notices/role_sync_failure.h"
#include "src/ui/roles_api/member_roles.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/role_sync/agreed_role.h"
#include "src/ui/state/role_sync/member_fetches.h"
#include "src/ui/state/role_sync/member_sync.h"
#include "src/ui/state/role_sync/role_changes.h"
#include "src/ui/state/role_sync/sync_state.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::role_sync {
namespace {

using group_notices::AGREEMENT_SYNC_FAILED;
using group_notices::ROLE_SYNC_FAILURE;
using nlohmann::json;

// The target of the role and power writes, distinct from the signed-in account, which the Agreed
// tests write for instead.
constexpr const char* kMember = "tavikaccountid9";
constexpr const char* kOwn = "tavikaccountid7";  // the fixture's account

class MemberSync : public api::StandInTest {
 protected:
  // The stand-in keeps its state between tests: each test its own group.
  const std::string kGroup =
      std::string("g-sync-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();

  // Clears the global failure signal, so that a check for no failure, or for a given text, speaks
  // of this test's write alone.
  void SetUp() override {
    api::StandInTest::SetUp();
    ROLE_SYNC_FAILURE.set(std::nullopt);
  }

  // Counts the recorded chat_api requests of whatever path and method, so role creations and
  // retries are included. A stand_in().reset() starts the count at zero again.
  std::size_t sent() const { return stand_in().requests("chat_api").size(); }

  // Takes `fault` by value because the service and path are filled in here. A trailing * in the
  // path covers what lies below it. Without a "count" the fault holds for each matching request;
  // {"count", 1} is used up by the first.
  void fail_every(const std::string& path, json fault) const {
    fault["service"] = "chat_api";
    fault["path"] = path;
    stand_in().add_fault(fault);
  }

  // Runs `task` to its end under the clock: each retry's delay passes once
  // the task sleeps it (a request's own timeout timer never fires).
  static void drive(veltra::testing::VirtualClock& clock, veltra::Task<void> task) {
    bool done = false;
    veltra::spawn_detached([&done, task = std::move(task)]() mutable -> veltra::Task<void> {
      co_await std::move(task);
      done = true;
    });
    // A write that ends on its first attempt sleeps no retry delay and is simply waited for. When
    // the schedule runs to its end, pass_delays returns after the fourth pause with the fifth
    // attempt still to be answered, which the wait below covers.
    pass_delays(clock, [&] { return done; });
    ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  }

  // Passes each retry delay while `over` is false; `on_attempt` after each.
  static void pass_delays(veltra::testing::VirtualClock& clock, const std::function<bool()>& over) {
    // Four pauses lie between five attempts; the first attempt's delay of 0 needs no advance.
    // Looking for a timer due in exactly this delay tells the retry sleep from other pending
    // timers.
    for (const std::int64_t delay : {1000, 2000, 4000, 8000}) {
      if (!veltra::testing::run_until([&] { return over() || clock.has_timer_due_in(delay); },
                                      std::chrono::seconds(5)) ||
          over())
        return;
      // Reached only while a timer of this delay is pending and the write is not over. Advancing
      // earlier would let time pass during a request, and the sleep that follows would then start
      // late.
      clock.advance(delay);
    }
  }

  // The label "Mods" differs from the role ids in use, so a failure text shows that it was built
  // from the label. Position 3 matters only when the role has to be created.
  RoleChange grant(const std::string& role, std::uint64_t generation) const {
    return {.group_id = kGroup,
            .member = kMember,
            .role_id = role,
            .role_label = "Mods",
            .grant = true,
            .position = 3,
            .generation = generation};
  }
  // Draws the next generation for this member and role, which makes a write holding an earlier one
  // stale. Grants and revokes of one role share the counter.
  std::uint64_t bump_role(const std::string& role) const {
    return next_generation(role_sync_generations(), SyncKey{kGroup, kMember, role});
  }
};

TEST_F(MemberSync, AGrantOfARoleTheServerLacksCreatesItAndGrantsInOneAttempt) {
  veltra::testing::VirtualClock clock;
  drive(clock, sync_member_roles_to_server(grant("r-mods", bump_role("r-mods"))));
  EXPECT_EQ(sent(), 3u) << "grant (404), create, grant";
  EXPECT_EQ(stand_in().get_state("roles/" + kGroup), (json{{"r-mods", {{"hoist", false}, {"position", 3}}}}));
  // A pending entry left behind after success would go on being laid over later fetches of the
  // member's roles.
  EXPECT_FALSE(pending_role_changes().contains({kGroup, kMember, "r-mods"}));
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
}

TEST_F(MemberSync, GivingUpShowsWhy) {
  // `attempts` counts tries: a closed connection is retried over the whole schedule, five in all,
  // while 403 and 422 are final after one. Each message joins a sentence naming the power's label
  // with the reason, and only the 422 reason carries its status.
  struct Case {
    const char* name;
    json fault;
    std::size_t attempts;
    std::string message;
  } cases[] = {
      {"transport",
       {{"action", "close"}},
       5,
       "Couldn\u2019t add the power \u201cManage channels\u201d. Couldn't reach the server to save this "
       "change."},
      {"denied",
       {{"status", 403}},
       1,
       "Couldn\u2019t add the power \u201cManage channels\u201d. The server refused this change \u2014 your "
       "account "
       "does not have permission to change roles in this group."},
      {"rejected",
       {{"status", 422}},
       1,
       "Couldn\u2019t add the power \u201cManage channels\u201d. The server refused this change (HTTP 422)."},
  };
  for (Case& c : cases) {
    // The reset, the cleared signal and a group name per case keep the faults, requests and
    // generations of one case out of the next.
    stand_in().reset();
    ROLE_SYNC_FAILURE.set(std::nullopt);
    const std::string group = kGroup + c.name;
    fail_every("/v1/groups/" + group + "/*", c.fault);
    veltra::testing::VirtualClock clock;
    // Must name the same group, member and power key as the change below. Powers draw from their
    // own generation table, apart from the roles' one.
    const SyncKey key{group, kMember, "manage_channels"};
    drive(clock, sync_member_power({.group_id = group,
                                    .member = kMember,
                                    .power_key = "manage_channels",
                                    .power_label = "Manage channels",
                                    .grant = true,
                                    .generation = next_generation(power_sync_generations(), key)}));
    // The HTTPS client sends a request once more when it met a pooled
    // connection that had closed, so a closed first attempt may count twice
    // (whether a connection is pooled depends on the tests run before).
    const std::size_t sends = sent();
    // Five tries on a closed connection may thus count as 5 or 6 sends; the answered cases must
    // match exactly.
    EXPECT_TRUE(sends == c.attempts || (c.fault.contains("action") && sends == c.attempts + 1))
        << c.name << ": " << sends << " sent";
    EXPECT_EQ(ROLE_SYNC_FAILURE.peek(), c.message) << c.name;
  }
}

// Records the clock at each send. Pauses of 1000, 2000, 4000 and 8000 ms add up to sends at 0,
// 1000, 3000, 7000 and 15000 ms.
TEST_F(MemberSync, FiveTransportFailuresWaitFifteenSecondsInAll) {
  fail_every("/v1/groups/" + kGroup + "/*", {{"status", 503}});
  veltra::testing::VirtualClock clock;
  const std::uint64_t generation = bump_role("Mod");
  std::vector<std::int64_t> sent_at;
  bool done = false;
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    co_await sync_member_roles_to_server(grant("Mod", generation));
    done = true;
  });
  // The closing 0 stands for no pause: it lets the fifth send be recorded and then leaves the
  // loop.
  for (const std::int64_t delay : {1000, 2000, 4000, 8000, 0}) {
    // sent_at holds one entry for each send seen so far, so this waits for the next one. The clock
    // stands still meanwhile, and the time read is that of the send.
    ASSERT_TRUE(veltra::testing::run_until([&] { return sent() > sent_at.size(); }));
    sent_at.push_back(clock.monotonic_ms());
    if (delay == 0) break;
    ASSERT_TRUE(veltra::testing::run_until([&] { return clock.has_timer_due_in(delay); })) << delay;
    clock.advance(delay);
  }
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  EXPECT_EQ(sent_at, (std::vector<std::int64_t>{0, 1000, 3000, 7000, 15000}));
  EXPECT_EQ(*ROLE_SYNC_FAILURE.peek(),
            "Couldn\u2019t add the role \u201cMods\u201d. Couldn't reach the server to save this change.");
  EXPECT_FALSE(pending_role_changes().contains({kGroup, kMember, "Mod"})) << "cleared on giving up";
}

// A revoke started during the grant's retry pause supersedes it. The server has the role from the
// start, so no create adds to the count, and the single 503 is used up by the grant.
TEST_F(MemberSync, AQuickToggleLeavesOnlyTheSecondOutcome) {
  stand_in().put_state("roles/" + kGroup, {{"roles", {"Mod"}}});
  fail_every("/v1/groups/" + kGroup + "/members/" + kMember + "/roles", {{"status", 503}, {"count", 1}});
  veltra::testing::VirtualClock clock;
  bool first_done = false;
  // The generation is captured when the lambda is built, so this task keeps the first number after
  // the revoke has drawn a newer one.
  veltra::spawn_detached([&, generation = bump_role("Mod")]() -> veltra::Task<void> {
    co_await sync_member_roles_to_server(grant("Mod", generation));
    first_done = true;
  });
  // The grant was refused and its task sleeps its first retry delay (a
  // request's own timeout timer is pending earlier, while it is in flight).
  ASSERT_TRUE(veltra::testing::run_until([&] { return sent() == 1 && clock.has_timer_due_in(1000); }));
  // Same group, member and role as the grant, so this draw makes the sleeping grant stale.
  RoleChange revoke = grant("Mod", bump_role("Mod"));
  revoke.grant = false;
  // The grant's timer is still due in 1000 ms, so the clock may move before the revoke is
  // answered. The grant then wakes early, which changes nothing: its generation is already stale.
  drive(clock, sync_member_roles_to_server(revoke));
  EXPECT_EQ(revoke.grant, false);
  // Far past what is left of the first task's pause, so it surely wakes, sees the newer generation
  // and ends.
  clock.advance(60'000);
  ASSERT_TRUE(veltra::testing::run_until([&] { return first_done; }));
  EXPECT_EQ(sent(), 2u) << "the first grant, then the revoke; the first task sent nothing more";
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
}

TEST_F(MemberSync, AFetchThatRacedAPendingChangeKeepsIt) {
  stand_in().put_state("member-roles/" + kGroup + "/" + kMember, {{"roles", {"Old", "Member"}}});
  // The server's {Old, Member}, less the pending revoke of Old and plus the pending grant of New,
  // gives {Member, New}. The comparison below is of vectors, so the order counts too.
  record_pending_role_change({kGroup, kMember, "New"}, true);
  record_pending_role_change({kGroup, kMember, "Old"}, false);
  request_member_roles_sync(kGroup, kMember);
  const std::string key = group_members::member_scope_key(kGroup, kMember);
  ASSERT_TRUE(veltra::testing::run_until([&] { return group_members::MEMBER_ROLES.peek().contains(key); }));
  EXPECT_EQ(group_members::MEMBER_ROLES.peek().at(key), (std::vector<std::string>{"Member", "New"}));
  // The changes were recorded by hand, with no write running that would clear them.
  clear_pending_role_change({kGroup, kMember, "New"});
  clear_pending_role_change({kGroup, kMember, "Old"});

  request_member_roles_sync(kGroup, kMember);
  veltra::testing::run_until_idle();
  EXPECT_EQ(stand_in().requests("chat_api").size(), 1u) << "known locally and started: no second fetch";

  ROLE_SYNC_INFLIGHT->clear();
  // Fills the set to its limit with pairs of another group. The next request leaves only its own
  // pair in it, so a full set is emptied and not a reason to refuse: the fetch is still sent.
  for (std::size_t i = 0; i < kRoleSyncInflightLimit; ++i)
    ROLE_SYNC_INFLIGHT->insert({"g", std::to_string(i)});
  request_member_roles_sync(kGroup, "tavikaccountid8");
  EXPECT_EQ(*ROLE_SYNC_INFLIGHT, (std::set<MemberKey>{{kGroup, "tavikaccountid8"}}));
  ASSERT_TRUE(veltra::testing::run_until([&] { return stand_in().requests("chat_api").size() == 2; }));
}

// Server keys become labels on arrival: kick is "Kick members", manage_channel_access "Manage
// channels" and grant_roles "Edit role". launch_rockets has no label and is dropped. Two requests
// in a row lead to one fetch.
TEST_F(MemberSync, PowersAreFetchedOnceAndToggledLocallyFirst) {
  stand_in().put_state("permissions/" + kGroup + "/" + kMember,
                       {{"permissions", {"kick", "manage_channel_access", "launch_rockets", "grant_roles"}}});
  request_member_powers_sync(kGroup, kMember);
  request_member_powers_sync(kGroup, kMember);
  const std::string key = group_members::member_scope_key(kGroup, kMember);
  ASSERT_TRUE(veltra::testing::run_until([&] { return group_members::MEMBER_POWERS.peek().contains(key); }));
  EXPECT_EQ(group_members::MEMBER_POWERS.peek().at(key),
            (std::vector<std::string>{"Kick members", "Manage channels", "Edit role"}));
  EXPECT_EQ(sent(), 1u);

  // Forgets the fetch, so the count below covers the toggles alone.
  stand_in().reset();
  // "Group owner" is not in the list and is added; "Edit role" is in it and is removed, so its
  // write is a DELETE.
  toggle_member_power({kGroup, kMember, "Group owner"});
  toggle_member_power({kGroup, kMember, "Edit role"});
  EXPECT_EQ(group_members::MEMBER_POWERS.peek().at(key),
            (std::vector<std::string>{"Kick members", "Manage channels", "Group owner"}))
      << "written before any request";
  ASSERT_TRUE(veltra::testing::run_until([&] { return sent() == 1; }));
  const json request = stand_in().requests("chat_api")[0];
  EXPECT_EQ(request.at("method"), "DELETE");
  EXPECT_EQ(json::parse(request.at("body_text").get<std::string>()), (json{{"permission", "grant_roles"}}));
  // Gives a second write the chance to show up before the count is checked again.
  veltra::testing::run_until_idle();
  EXPECT_EQ(sent(), 1u) << "Group owner stays local";
}

// Two roles are to be ensured, but the first 403 ends the whole run: nothing is sent for the other
// role and no pause follows. The refusal appears in the log, not in the failure signal.
TEST_F(MemberSync, ADeniedRoleEndsTheEnsureAtOnce) {
  fail_every("/v1/groups/" + kGroup + "/roles", {{"status", 403}});
  veltra::testing::VirtualClock clock;
  veltra::testing::LogCapture log(veltra::log::logger("role_sync"));
  drive(clock, ensure_group_roles(kGroup, {{"r-a", false, 2}, {"r-b", true, 3}}));
  EXPECT_EQ(sent(), 1u);
  EXPECT_TRUE(log.contains("roles-ensure: gateway refused role creation (no manage_roles)"));
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek());
}

// Fixture for the Agreed role, which is written for the signed-in account. Its failures are kept
// as a set of groups in AGREEMENT_SYNC_FAILED, so that set is emptied before each test.
class AgreedSync : public MemberSync {
 protected:
  void SetUp() override {
    MemberSync::SetUp();
    AGREEMENT_SYNC_FAILED.set({});
  }
  // Filters by path and not by method, so a revoke sent to the same path counts as well.
  std::size_t grants() const {
    return stand_in().requests("chat_api", "/v1/groups/" + kGroup + "/members/" + kOwn + "/roles").size();
  }
  // Runs the Agreed tasks of the group under the clock until `over`.
  void settle(veltra::testing::VirtualClock& clock, const std::function<bool()>& over) {
    pass_delays(clock, over);
    EXPECT_TRUE(veltra::testing::run_until(over));
  }
};

// An attempt without a readable identity uses up its place in the schedule: five warnings, no
// request, then the group is marked.
TEST_F(AgreedSync, SignedOutItWarnsOnEveryAttemptThenRemembersTheGroup) {
  // Must come before the grant, whose local part already needs the account for its key.
  app_client_store::testing::start_fresh_account();
  veltra::testing::VirtualClock clock;
  veltra::testing::LogCapture log(veltra::log::logger("role_sync"));
  grant_agreed_role(kGroup);
  settle(clock, [] { return AGREEMENT_SYNC_FAILED.peek().size() > 0; });
  EXPECT_TRUE(log.contains("agreed-grant: identity not warm"));
  EXPECT_TRUE(group_members::MEMBER_ROLES.peek().empty()) << "no key without an account";
  EXPECT_EQ(log.count_containing("agreed-grant: signed-in identity not readable yet; will retry"), 5u);
  EXPECT_TRUE(log.contains("agreed-grant: retries exhausted"));
  EXPECT_TRUE(AGREEMENT_SYNC_FAILED.peek().contains(kGroup));
  EXPECT_EQ(sent(), 0u);
  EXPECT_FALSE(ROLE_SYNC_FAILURE.peek()) << "no modal";
}

// The refusal has to mark the group while the clock stands still; the 503 after it needs all four
// pauses. The local list holds Agreed once although it was granted twice.
TEST_F(AgreedSync, ARefusalEndsTheWriteAtOnceAndATransportFailureIsTriedFiveTimes) {
  fail_every("/v1/groups/" + kGroup + "/*", {{"status", 403}});
  veltra::testing::VirtualClock clock;
  veltra::testing::LogCapture log(veltra::log::logger("role_sync"));
  grant_agreed_role(kGroup);
  grant_agreed_role(kGroup);
  ASSERT_TRUE(veltra::testing::run_until([] { return AGREEMENT_SYNC_FAILED.peek().size() > 0; }))
      << "no wait on the retry schedule";
  // The first task sends at most its first attempt before the second supersedes it.
  EXPECT_TRUE(grants() == 1u || grants() == 2u) << grants();
  EXPECT_TRUE(log.contains("agreed-grant: gateway refused the write"));
  EXPECT_FALSE(log.contains("retries exhausted"));
  EXPECT_EQ(group_members::MEMBER_ROLES.peek().at(group_members::member_scope_key(kGroup, kOwn)),
            std::vector<std::string>{"Agreed"})
      << "one Agreed, kept";
  EXPECT_TRUE(AGREEMENT_SYNC_FAILED.peek().contains(kGroup));

  // Drops the 403 fault and the recorded requests, so grants() counts from zero. The mark is
  // emptied as well, so that settle waits for the new one.
  stand_in().reset();
  fail_every("/v1/groups/" + kGroup + "/*", {{"status", 503}});
  AGREEMENT_SYNC_FAILED.set({});
  grant_agreed_role(kGroup);
  settle(clock, [] { return AGREEMENT_SYNC_FAILED.peek().size() > 0; });
  EXPECT_EQ(grants(), 5u);
  EXPECT_TRUE(log.contains("agreed-grant: retries exhausted"));
}

// The grant supersedes the revoke whether or not the revoke's request has gone out; in both cases
// the server must end up with the role.
TEST_F(AgreedSync, ARevokeThenGrantEndsWithTheGrant) {
  AGREEMENT_SYNC_FAILED.set({kGroup});
  veltra::testing::VirtualClock clock;
  revoke_agreed_role(kGroup);
  EXPECT_FALSE(AGREEMENT_SYNC_FAILED.peek().contains(kGroup)) << "a new write clears the mark";
  grant_agreed_role(kGroup);
  settle(clock, [&] { return grants() >= 1; });
  // The one request awaited above may be the revoke's. This condition never holds, so the call is
  // a plain wait of 200 ms in which the other write can finish.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(200));
  // Asks the server, since the local list would show Agreed even if the writes had ended in the
  // wrong order.
  EXPECT_EQ(run(roles_api::fetch_member_roles(kGroup, kOwn)), std::vector<std::string>{"Agreed"});
  EXPECT_FALSE(AGREEMENT_SYNC_FAILED.peek().contains(kGroup));
}

TEST_F(AgreedSync, ATaskSupersededDuringItsLastAttemptStaysSilent) {
  // The fifth grant is answered late; a revoke starts meanwhile.
  const std::string path = "/v1/groups/" + kGroup + "/members/" + kOwn + "/roles";
  // The counted faults are used up in turn: four prompt 503 answers, then one held back for 500
  // ms. The newer generation is drawn inside that gap, while the last attempt is in flight.
  fail_every(path, {{"status", 503}, {"count", 4}});
  fail_every(path, {{"status", 503}, {"delay_ms", 500}, {"count", 1}});
  veltra::testing::VirtualClock clock;
  veltra::testing::LogCapture log(veltra::log::logger("role_sync"));
  bool done = false;
  const std::uint64_t generation = next_agreed_generation(kGroup);
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    // Awaited directly, so that `done` shows when the task ends; a silent end leaves no other
    // sign.
    co_await sync_agreed_role(kGroup, true, generation);
    done = true;
  });
  pass_delays(clock, [&] { return grants() >= 5; });
  ASSERT_TRUE(veltra::testing::run_until([&] { return grants() >= 5; }));
  next_agreed_generation(kGroup);  // a newer write of the group
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }));
  // No second write was started, so a log line or a mark could come from this task alone.
  EXPECT_FALSE(log.contains("retries exhausted"));
  EXPECT_FALSE(AGREEMENT_SYNC_FAILED.peek().contains(kGroup));
}

}  // namespace
}  // namespace tavik::role_sync
