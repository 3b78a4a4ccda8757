#include "src/ui/state/group_config_sync/channel_access_refresh.h"

#include <fmt/format.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::group_config_sync {
namespace {

using groups_api::CHANNEL_ACCESS;
using groups_api::ChannelAccess;
using groups_api::ChannelAccessEntries;
using nlohmann::json;

constexpr const char* kA = "0b6d1f2e-3c4a-4b5c-8d9e-0f1a2b3c4d5e";
constexpr const char* kB = "1c7e2a3f-4d5b-4c6d-9e0f-1a2b3c4d5e6f";
constexpr const char* kC = "2d8f3b4a-5e6c-4d7e-8f1a-2b3c4d5e6f70";
// A channel of another group, which no answer here may touch.
constexpr const char* kOther = "3e9a4c5b-6f7d-4e8f-9a2b-3c4d5e6f7081";

// Without next the page has no next_cursor and so ends the listing.
json page(std::int64_t epoch, std::int64_t revision, const std::vector<json>& access,
          std::optional<std::string> next = {}) {
  json p = {{"view_acl_epoch", epoch}, {"searchability_revision", revision}, {"access", access}};
  if (next) p["next_cursor"] = *next;
  return p;
}

// Sets no view_acl_epoch; the case that needs a record of a differing epoch writes its JSON out by
// hand.
json record(const std::string& id, std::vector<std::string> view_roles = {}) {
  return {{"channel_uuid", id}, {"view_roles", view_roles}, {"send_all", true}};
}

// Lets serialized protobuf bytes travel inside a JSON string. GLib allocates the result, so it is
// copied before g_free.
std::string base64(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

// Fixture for the refresh tests: seed() sets what the service will answer, refresh() runs one
// refresh to its end, and queries() and applied() show what was asked and what was recorded.
class ChannelAccessRefresh : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // Tests compare the whole map, so this entry must turn up unchanged in the expected values.
    CHANNEL_ACCESS.set({{kOther, {{"mods"}, {}, false, false}}});
  }

  // Seeding a group again replaces its earlier pages, which is how a test makes the service's
  // answer change between refreshes.
  void seed(const std::string& group, const std::vector<json>& pages) const {
    stand_in().put_state("groups/" + group + "/channel-access", {{"pages", pages}});
  }

  std::vector<std::string> queries(const std::string& group) const {
    std::vector<std::string> out;
    for (const auto& r : stand_in().requests("chat_api", "/v1/groups/" + group + "/channel-access")) {
      out.push_back(r.at("query"));
    }
    return out;
  }

  // Starts a refresh as the service's callers do, and waits for every task.
  void refresh(const std::string& group) {
    // Counted before the refresh starts, so that settle waits for the tasks it adds and not for
    // those already running.
    const std::size_t before = veltra::testing::live_task_count();
    refresh_channel_access(group);
    settle(before);
  }
  // A timeout fails the test, but ASSERT_TRUE returns only from this helper, so the caller's next
  // lines still run.
  static void settle(std::size_t tasks) {
    ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks; },
                                           std::chrono::seconds(20)));
  }

  // Null means that no answer was applied for the group. The pointer leads into the signal's map,
  // so ask again after a refresh or a reset instead of keeping it.
  static const AppliedChannelAccess* applied(const std::string& group) {
    const auto& map = CHANNEL_ACCESS_APPLIED.peek();
    auto found = map.find(group);
    return found == map.end() ? nullptr : &found->second;
  }

  veltra::testing::VirtualClock clock_;
};

TEST_F(ChannelAccessRefresh, AnAnswerReplacesOnlyTheChannelsTheGroupsLastAnswerWrote) {
  // Both the group id and kB carry spaces: the expected query path and the entry key below hold
  // only if both are trimmed.
  seed("g1", {page(3, 2, {record(kA, {"mods"}), record(std::string("  ") + kB + " ")}, "c1"),
              page(3, 2, {record(kC)})});
  refresh("  g1 ");
  EXPECT_EQ(queries("g1"), (std::vector<std::string>{"limit=100", "limit=100&cursor=c1"}));
  const ChannelAccessEntries first{{kA, {{"mods"}, {}, false, true}},
                                   {kB, {{}, {}, false, true}},
                                   {kC, {{}, {}, false, true}},
                                   {kOther, {{"mods"}, {}, false, false}}};
  EXPECT_EQ(CHANNEL_ACCESS.peek(), first);
  ASSERT_TRUE(applied("g1"));
  EXPECT_EQ(*applied("g1"), (AppliedChannelAccess{{kA, kB, kC}, 3, 2}));
  // Stands for a restart: the entries come back from storage, while the record of what g1 wrote is
  // lost.
  veltra::reset_all_global_signals();
  EXPECT_EQ(CHANNEL_ACCESS.peek(), first) << "stored";

  // After the restart the applied set is gone: the next answer replaces only
  // the channels it lists.
  seed("g1", {page(3, 2, {record(kA)})});
  refresh("g1");
  // The answer lists kA alone, yet kB, kC and kOther stay: with no applied record there is nothing
  // to erase.
  EXPECT_EQ(CHANNEL_ACCESS.peek().size(), 4u);
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kA), (ChannelAccess{{}, {}, false, true}));

  // Now g1 owns {A}: an answer of {B} removes A, and an empty one removes B.
  seed("g1", {page(4, 2, {record(kB, {"x"})})});
  refresh("g1");
  EXPECT_FALSE(CHANNEL_ACCESS.peek().contains(kA));
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kB).view_roles, std::vector<std::string>{"x"});
  // The pair (4, 2) equals the applied one, which still counts as current, so an empty answer may
  // clear what the last one wrote.
  seed("g1", {page(4, 2, {})});
  refresh("g1");
  // kC stays because no answer applied since the reset has listed it, so no applied record names
  // it.
  EXPECT_EQ(CHANNEL_ACCESS.peek(),
            (ChannelAccessEntries{{kC, {{}, {}, false, true}}, {kOther, {{"mods"}, {}, false, false}}}));
  ASSERT_TRUE(applied("g1"));
  EXPECT_TRUE(applied("g1")->channel_ids.empty());
}

TEST_F(ChannelAccessRefresh, AnInconsistentOrUnboundedAnswerAppliesNothing) {
  std::vector<json> many;
  // The index fills the last group as 12 hexadecimal digits, 500 becoming 0000000001f4, so the ids
  // are valid and distinct and only their number can void the answer.
  for (int i = 0; i < 501; ++i) many.push_back(record(fmt::format("00000000-0000-4000-8000-{:012x}", i)));
  // requests is the number of pages asked for: 1 when the first page settles the matter, 2 when
  // the conflict shows only on the second.
  struct Case {
    const char* name;
    std::vector<json> pages;
    std::size_t requests;
  };
  const std::vector<Case> cases = {
      {"pages of two revisions", {page(3, 2, {record(kA)}, "c1"), page(3, 3, {record(kB)})}, 2},
      {"pages of two epochs", {page(3, 2, {record(kA)}, "c1"), page(4, 2, {record(kB)})}, 2},
      {"an id that is no UUID", {page(3, 2, {record(kA), record("general")})}, 1},
      {"a record of another epoch",
       {page(3, 2, {record(kA), {{"channel_uuid", kB}, {"view_acl_epoch", 2}}})},
       1},
      {"one channel on two pages", {page(3, 2, {record(kA)}, "c1"), page(3, 2, {record(kA)})}, 2},
      {"a repeated cursor", {page(3, 2, {record(kA)}, "c1"), page(3, 2, {record(kB)}, "c1")}, 2},
      {"501 records", {page(3, 2, many)}, 1},
      {"a negative revision", {page(3, -1, {record(kA)})}, 1},
      {"a negative epoch", {page(-1, 2, {record(kA)})}, 1},
  };
  for (const Case& c : cases) {
    // The case's index names its group, so no case meets an applied record or a ticket left by
    // another. The subtraction works because c refers to the element inside the vector.
    const std::string group = std::string("g-") + std::to_string(&c - cases.data());
    seed(group, c.pages);
    refresh(group);
    EXPECT_EQ(queries(group).size(), c.requests) << c.name;
    EXPECT_EQ(CHANNEL_ACCESS.peek(), (ChannelAccessEntries{{kOther, {{"mods"}, {}, false, false}}}))
        << c.name;
    EXPECT_FALSE(applied(group)) << c.name;
  }

  // 500 records on five pages apply; 600 would need a sixth page, which is
  // never asked for.
  stand_in().put_state("groups/g-500/channel-access",
                       {{"count", 500}, {"view_acl_epoch", 1}, {"searchability_revision", 1}});
  refresh("g-500");
  // The 500 records of g-500 plus the kOther entry from SetUp.
  EXPECT_EQ(CHANNEL_ACCESS.peek().size(), 501u);
  stand_in().put_state("groups/g-600/channel-access", {{"count", 600}});
  refresh("g-600");
  EXPECT_EQ(queries("g-600").size(), 5u);
  EXPECT_FALSE(applied("g-600"));

  // Failed requests and undecodable pages.
  stand_in().add_fault({{"path", "/v1/groups/g-down/*"}, {"status", 503}});
  refresh("g-down");
  // The status is 200, so this answer has to fail in the decoding and not as a failed request.
  stand_in().add_fault({{"path", "/v1/groups/g-junk/*"},
                        {"status", 200},
                        {"content_type", "application/x-protobuf"},
                        {"body", "\x0a\x05junk"}});
  refresh("g-junk");
  EXPECT_FALSE(applied("g-down"));
  EXPECT_FALSE(applied("g-junk"));
  EXPECT_EQ(CHANNEL_ACCESS.peek().size(), 501u);
}

TEST_F(ChannelAccessRefresh, AnOlderAnswerIsIgnored) {
  wire::UserGroupRecord row;
  row.set_id("g-old");
  row.set_searchability_revision(2);
  groups_api::USER_GROUPS.set({row});
  // Epoch 9 does not help: revision 1 is below the 2 in the group's row, and that is checked
  // before any epoch.
  seed("g-old", {page(9, 1, {record(kA)})});
  refresh("g-old");
  EXPECT_FALSE(applied("g-old")) << "a revision below the group's known one";

  // After (epoch 5, revision 2): a lower epoch of the same revision is
  // older, the same epoch is not, a higher revision wins whatever its epoch.
  struct Step {
    std::int64_t epoch, revision;
    bool applies;
  };
  // The last step is refused because step 3 applied revision 3, so revision 2 is now too low even
  // with epoch 9.
  const std::vector<Step> steps = {{5, 2, true}, {4, 2, false}, {5, 2, true}, {1, 3, true}, {9, 2, false}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const std::string mark = "step" + std::to_string(i);
    seed("g-old", {page(s.epoch, s.revision, {record(kA, {mark})})});
    refresh("g-old");
    ASSERT_TRUE(CHANNEL_ACCESS.peek().contains(kA)) << mark;
    // Each step's record carries its own role name, so the entry tells which step wrote last:
    // after step 1 it still reads step0.
    EXPECT_EQ(CHANNEL_ACCESS.peek().at(kA).view_roles[0] == mark, s.applies) << mark;
  }
}

TEST_F(ChannelAccessRefresh, ASecondRefreshMakesTheFirstOnesLateAnswerIgnored) {
  // The first request is answered late with an answer as current as the
  // second's: only the ticket keeps it out.
  groups_api::ListChannelAccessResponse late;
  late.set_view_acl_epoch(3);
  late.set_searchability_revision(2);
  auto* stale = late.add_access();
  stale->set_channel_uuid(kA);
  stale->set_view_acl_epoch(3);
  // The fault is used up by one request, so the first refresh gets the late answer with kA and the
  // second one gets the seeded page with kB.
  stand_in().add_fault({{"path", "/v1/groups/g-late/channel-access"},
                        {"status", 200},
                        {"content_type", "application/x-protobuf"},
                        {"body_base64", base64(late.SerializeAsString())},
                        {"delay_ms", 1500},
                        {"count", 1}});
  seed("g-late", {page(3, 2, {record(kB)})});
  const std::size_t before = veltra::testing::live_task_count();
  refresh_channel_access("g-late");
  // The second refresh may start only once the first request has arrived; otherwise it could be
  // the one that meets the delay.
  ASSERT_TRUE(veltra::testing::run_until([&] { return queries("g-late").size() == 1; }));
  refresh_channel_access("g-late");
  ASSERT_TRUE(veltra::testing::run_until([&] { return applied("g-late") != nullptr; }));
  // An applied record shows only that the second refresh is done. The delayed answer must also
  // have come in, or the check for kA would prove nothing.
  settle(before);
  EXPECT_EQ(queries("g-late").size(), 2u);
  EXPECT_TRUE(CHANNEL_ACCESS.peek().contains(kB));
  EXPECT_FALSE(CHANNEL_ACCESS.peek().contains(kA)) << "the first refresh's answer came last";
}

TEST_F(ChannelAccessRefresh, TheCursorTravelsEncodedAndAHostileGroupIdSendsNothing) {
  seed("g-enc", {page(1, 1, {record(kA)}, "a&b+c"), page(1, 1, {record(kB)})});
  refresh("g-enc");
  // The & and + are escaped; sent bare, & would begin a new parameter and + could be read as a
  // space.
  EXPECT_EQ(queries("g-enc"), (std::vector<std::string>{"limit=100", "limit=100&cursor=a%26b%2Bc"}));
  EXPECT_TRUE(CHANNEL_ACCESS.peek().contains(kB)) << "the stand-in read the cursor intact";

  // Forgets the requests made for g-enc, so that the empty list at the end speaks for the ids
  // below alone.
  stand_in().reset();
  // These ids hold characters that would change the request's path or query, or are dots or
  // blanks. The blank one returns before it takes a ticket; the others start a task that must end
  // without a request.
  for (const char* hostile : {"g/../me", "g?x=1", "g#x", "g%2F", "..", "  "}) {
    refresh(hostile);
  }
  EXPECT_TRUE(stand_in().requests("chat_api").empty());
}

}  // namespace
}  // namespace tavik::group_config_sync
