#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/script_literal.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_member_pages.h"
#include "src/ui/groups_api/my_groups.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_lifecycle/group_bootstrap.h"
#include "src/ui/state/group_lifecycle/group_forget.h"
#include "src/ui/state/group_lifecycle/group_merge.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/group_lifecycle/group_subscriptions.h"
#include "src/ui/state/group_lifecycle/group_sync.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/group_lifecycle/pending_group_creates.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/hooks.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::group_lifecycle {
namespace {

using groups_api::GroupRecord;
using nlohmann::json;

// Lower-case ids in canonical form, because the pending-create tests tell these from upper-case
// and free-form ones. They differ in the first digit, so kNew sorts before kOther.
constexpr const char* kNew = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kOther = "1f8fad5b-d9cb-469f-a165-70867728950e";

GroupRecord record(const std::string& id, bool searchable = false, std::int64_t revision = 0) {
  GroupRecord r;
  r.group_id = id;
  r.name = "Group " + id;
  r.searchable = searchable;
  r.searchability_revision = revision;
  return r;
}

// A group as the service replies with it. A missing owner or slug goes out as an empty string, not
// as an absent field.
json record_json(const std::string& id, const std::string& owner = "", const std::string& slug = "") {
  return {{"group_id", id},   {"name", "Group " + id},  {"searchable", false}, {"group_link_enabled", true},
          {"url_slug", slug}, {"tavikaccountid", owner}};
}

// The name starts with "Row" where record() writes "Group", so the name alone tells whether a
// merge reached the row.
wire::UserGroupRecord row(const std::string& id, bool searchable = false, std::int64_t revision = 0) {
  wire::UserGroupRecord r;
  r.set_id(id);
  r.set_name("Row " + id);
  r.set_searchable(searchable);
  r.set_searchability_revision(revision);
  return r;
}

// Saves before setting, as the rows are moved into the signal; store and memory then start out
// equal.
void put_rows(std::vector<wire::UserGroupRecord> rows) {
  groups_api::save_user_groups(rows);
  groups_api::USER_GROUPS.set(std::move(rows));
}

// Points into the signal's own list, so the result holds only until the rows are next replaced.
// Null when no row has the id.
const wire::UserGroupRecord* find_row(const std::string& id) {
  for (const auto& r : groups_api::USER_GROUPS.peek())
    if (r.id() == id) return &r;
  return nullptr;
}

std::vector<std::string> row_ids() {
  std::vector<std::string> ids;
  for (const auto& r : groups_api::USER_GROUPS.peek()) ids.push_back(r.id());
  return ids;
}

// The group ids of the queued UnsubscribeGroups (one list a frame) and the
// SubscribeGroups frames.
struct SentFrames {
  std::vector<std::vector<std::string>> unsubscribed;
  std::vector<std::vector<std::string>> subscribed;
};
// Taking the frames empties the queue, so a second call sees only what was queued since the first.
// Frames of other kinds are dropped along the way.
SentFrames take_frames() {
  SentFrames sent;
  for (const std::string& frame : wire::take_outbound_frames()) {
    // The encoded message begins at byte 4 of a queued frame. A frame shorter than that would
    // throw here and fail the test.
    auto decoded = wire::decode_wire_frame(std::string_view(frame).substr(4));
    if (!decoded) continue;
    if (decoded->has_unsubscribe_groups()) {
      const auto& ids = decoded->unsubscribe_groups().group_ids();
      sent.unsubscribed.emplace_back(ids.begin(), ids.end());
    }
    if (decoded->has_subscribe_groups()) {
      const auto& ids = decoded->subscribe_groups().group_ids();
      sent.subscribed.emplace_back(ids.begin(), ids.end());
    }
  }
  return sent;
}

class GroupLifecycle : public api::StandInTest {
 protected:
  // The base set-up runs first, so frames it may queue are dropped too and a test counts only its
  // own.
  void SetUp() override {
    api::StandInTest::SetUp();
    (void)wire::take_outbound_frames();
  }
  void TearDown() override {
    api::StandInTest::TearDown();
    (void)wire::take_outbound_frames();
  }

  // A toast is seen as a script run in the page. The text is turned into a script literal before
  // the search, so characters that need escaping, such as a curly apostrophe or a dash, are
  // compared in the form the script holds.
  bool toasted(std::string_view text) const {
    const std::string quoted = models::script_string(text);
    for (const auto& script : page_.scripts())
      if (script->source().find(quoted) != std::string::npos) return true;
    return false;
  }

  // "METHOD path" of each chat API request, in order.
  static std::vector<std::string> calls() {
    std::vector<std::string> seen;
    for (const auto& request : stand_in().requests("chat_api"))
      seen.push_back(request.at("method").get<std::string>() + " " + request.at("path").get<std::string>());
    return seen;
  }

  // The list is kept under kToken. The test for leaving signs in with a bearer that names an
  // account, so it stores its list under that account id instead.
  static void serve_my_groups(const std::vector<std::string>& ids) {
    stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", ids}});
  }

  // Declared before installed_, which refers to it: members are destroyed in reverse order, so the
  // page outlives its installation.
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
};

// ---- merge and searchability ------------------------------------------------

TEST_F(GroupLifecycle, MergeKeepsTheNewerSearchability) {
  struct Case {
    const char* what;
    wire::UserGroupRecord stored;
    bool pending;
    GroupRecord server;
    bool searchable;  // the row after the merge
    std::int64_t revision;
  };
  // A stored true at revision 3 stays against a record at 0 and gives way to one at 4. In the
  // pending case with a false record only the value is held back: the row stays true, yet its
  // revision still moves from 4 to 5.
  const std::vector<Case> cases = {
      {"a record without a revision keeps a newer local value", row("g", true, 3), false,
       record("g", false, 0), true, 3},
      {"a newer record wins", row("g", true, 3), false, record("g", false, 4), false, 4},
      {"an equal revision takes the record", row("g", false, 3), false, record("g", true, 3), true, 3},
      {"false is not applied while the switch is pending", row("g", true, 4), true, record("g", false, 5),
       true, 5},
      {"true ends the pending state", row("g", false, 4), true, record("g", true, 5), true, 5},
  };
  for (const Case& c : cases) {
    // Starts over for each case, as a report or a pending mark left from the one before could
    // decide which revision wins.
    app_client_store::testing::start_fresh_account();
    put_rows({c.stored});
    if (c.pending) SEARCHABILITY_PENDING.set({"g"});
    merge_server_groups({c.server});
    const auto* merged = find_row("g");
    ASSERT_NE(merged, nullptr) << c.what;
    EXPECT_EQ(merged->searchable(), c.searchable) << c.what;
    EXPECT_EQ(merged->searchability_revision(), c.revision) << c.what;
    EXPECT_EQ(merged->name(), "Group g") << c.what;
    // Only a record that says searchable ends the wait, so the mark is left exactly when the case
    // was pending and its record says false.
    EXPECT_EQ(SEARCHABILITY_PENDING.peek().contains("g"), c.pending && !c.server.searchable) << c.what;
    // The cache holds the merged revision, not the one the server sent: in the first case the
    // record says 0 and 3 is cached.
    EXPECT_EQ(groups_api::GROUP_RECORD_CACHE.peek().at("g").searchability_revision, c.revision) << c.what;
  }
}

// The merge leaves a report of its own, revision 5 and not pending. A change that names the same
// revision but is still pending is then refused, so a late frame can't bring the pending mark
// back.
TEST_F(GroupLifecycle, AMergedRecordOutranksALaterPendingReportOfItsRevision) {
  put_rows({row("g", false, 4)});
  SEARCHABILITY_PENDING.set({"g"});
  merge_server_groups({record("g", true, 5)});
  EXPECT_EQ(SEARCHABILITY_REPORTS.peek().at("g"), (SearchabilityReport{5, false}));
  EXPECT_FALSE(apply_group_changed("g", true, true, 5));
  EXPECT_FALSE(SEARCHABILITY_PENDING.peek().contains("g"));
}

// One merge covers four situations: g1 has a row with a bio, g3 a row without one, and g2 and g4
// have no row. The order is checked as well: known rows keep their places and new ones follow in
// the order of the records.
TEST_F(GroupLifecycle, MergeWritesRowsAndMapsAndABioOnlyWhereTheRowHasNone) {
  wire::UserGroupRecord known = row("g1");
  known.set_bio("our bio");
  known.set_url_slug("oldslug123");
  known.set_created_at(77);
  put_rows({known, row("g3")});
  groups_api::SERVER_GROUP_URL_SLUGS.set({{"g1", "oldslug123"}});
  groups_api::save_server_group_url_slugs();
  // The last number is weighed against the record's revision. For g1, 2 is below the record's 3
  // and the entry goes; for g2, 9 is above the record's 1, so the entry stays and its revision
  // ends up in the row.
  groups_api::SEARCHED_COMMUNITIES.set({{"g1", "G", 2}, {"g2", "H", 9}});

  GroupRecord g1 = record("g1", false, 3);
  g1.photo_url = "https://p/1";
  g1.terms = "Be kind";
  g1.owner_account_id = "tavikaccountid5";
  g1.bio = "the service's bio";
  GroupRecord g2 = record("g2", true, 1);
  // The spaces check that both the row and the stored map get the trimmed slug.
  g2.url_slug = " newslug123 ";
  g2.created_at = "2024-01-02T03:04:05Z";
  GroupRecord g3 = record("g3");
  g3.bio = "Seeds, soil and swaps.";
  GroupRecord g4 = record("g4");
  g4.bio = "New here";
  merge_server_groups({g1, g2, g3, g4});

  ASSERT_EQ(row_ids(), (std::vector<std::string>{"g1", "g3", "g2", "g4"}));
  EXPECT_EQ(find_row("g1")->bio(), "our bio") << "a bio edited here is kept";
  EXPECT_EQ(find_row("g3")->bio(), "Seeds, soil and swaps.") << "a row without a bio takes the record's";
  EXPECT_EQ(find_row("g4")->bio(), "New here");
  EXPECT_EQ(groups_api::load_user_groups().at(1).bio(), "Seeds, soil and swaps.") << "and it is stored";
  EXPECT_EQ(find_row("g1")->url_slug(), "") << "an empty slug empties the row's";
  // The record for g1 has no creation time, so the row's own value stays.
  EXPECT_EQ(find_row("g1")->created_at(), 77);
  EXPECT_EQ(find_row("g2")->url_slug(), "newslug123");
  // 2024-01-02 is day 19724 after the start of 1970, which is 1704153600 seconds, and 03:04:05
  // adds 11045.
  EXPECT_EQ(find_row("g2")->created_at(), 1704164645);
  EXPECT_EQ(find_row("g2")->bio(), "");
  // The entry g1 had before the merge is gone: an empty slug removes it from the map instead of
  // leaving an empty text.
  EXPECT_EQ(groups_api::load_server_group_url_slugs(), (groups_api::GroupTextMap{{"g2", "newslug123"}}));
  EXPECT_EQ(groups_api::load_group_photos(), (groups_api::GroupTextMap{{"g1", "https://p/1"}}));
  EXPECT_EQ(groups_api::load_group_terms(), (groups_api::GroupTextMap{{"g1", "Be kind"}}));
  EXPECT_EQ(group_members::GROUP_OWNER_ID.peek().at("g1"), "tavikaccountid5");
  EXPECT_EQ(groups_api::SEARCHED_COMMUNITIES.peek(),
            (std::vector<groups_api::SearchedCommunity>{{"g2", "H", 9}}))
      << "a false record drops the search entries it outranks";
  EXPECT_EQ(find_row("g2")->searchability_revision(), 9) << "the search entry is newer than the record";

  // The new group's channels are fetched; nothing seeded, so none are cached.
  ASSERT_TRUE(veltra::testing::run_until([] { return !GROUP_BOOTSTRAPS->running; }));
  // g2 had no row and is bootstrapped once; g1 had one, so its channels are not asked for.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/groups/g2/channels").size(), 1u);
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/groups/g1/channels").empty());
  EXPECT_FALSE(chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains("g2")) << "no channels, no entry";
}

TEST_F(GroupLifecycle, TheRevisionGate) {
  struct Case {
    const char* what;
    std::string id;
    bool searchable;
    bool pending;
    std::int64_t revision;
    bool applied;
  };
  // Where a row is stored it stands at revision 5: 4 is refused, 5 is taken as equal and 6 as
  // newer. At revision 0 only a report that says not searchable gets through.
  const std::vector<Case> cases = {
      {"true at revision 0", "g", true, false, 0, false},
      {"false at revision 0 with nothing newer", "g", false, false, 0, true},
      {"a negative revision", "g", false, false, -1, false},
      {"a blank id", "  ", false, false, 3, false},
      {"below the stored revision", "g", true, false, 4, false},
      {"equal to the stored revision", "g", true, false, 5, true},
      {"newer", "g", true, true, 6, true},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    // The cases at revision 0 run without a row, so that nothing newer is stored and the rule for
    // 0 itself decides.
    if (c.revision != 0) put_rows({row("g", false, 5)});
    EXPECT_EQ(apply_group_changed(c.id, c.searchable, c.pending, c.revision), c.applied) << c.what;
    if (!c.applied) continue;
    // Without a row there is nothing to compare here, but the report and the pending mark are
    // still recorded, so the checks after this block run for revision 0 as well.
    if (c.revision != 0) {
      EXPECT_EQ(find_row("g")->searchable(), c.searchable) << c.what;
      EXPECT_EQ(find_row("g")->searchability_revision(), c.revision) << c.what;
    }
    EXPECT_EQ(SEARCHABILITY_REPORTS.peek().at("g"), (SearchabilityReport{c.revision, c.pending})) << c.what;
    EXPECT_EQ(SEARCHABILITY_PENDING.peek().contains("g"), c.pending) << c.what;
  }

  // At one revision a settled report outranks a pending one: 7 without pending is recorded first,
  // so 7 with pending is refused.
  app_client_store::testing::start_fresh_account();
  ASSERT_TRUE(apply_group_changed("g", true, false, 7));
  EXPECT_FALSE(apply_group_changed("g", true, true, 7)) << "pending after not pending, same revision";
}

// An access entry is two lists and two flags. Opening g empties the lists of c1 and sets its first
// flag. c2, whose second flag was set, loses its entry, and c3 had none and gets none. x9 is not
// among the channels of g, so its list stays.
TEST_F(GroupLifecycle, OpeningAGroupOpensItsChannelsForViewing) {
  chat_list::ChannelRecordsList channels;
  for (const char* id : {"c1", "c2", "c3"}) channels.add_entries()->set_channel_uuid(id);
  // The cached channel list is what ties c1, c2 and c3 to the group; the access entries themselves
  // name no group.
  chat_list::GROUP_CHANNELS_CACHE.with_mut([&](auto& cache) { (*cache.mutable_entries())["g"] = channels; });
  groups_api::CHANNEL_ACCESS.set({{"c1", {{"r1"}, {}, false, false}},
                                  {"c2", {{}, {}, false, true}},
                                  {"x9", {{"r1"}, {}, false, false}}});
  put_rows({row("g", false, 1)});
  ASSERT_TRUE(apply_group_changed("g", true, false, 2));
  EXPECT_EQ(
      groups_api::load_channel_access(),
      (groups_api::ChannelAccessEntries{{"c1", {{}, {}, true, false}}, {"x9", {{"r1"}, {}, false, false}}}));
}

// ---- subscriptions -------------------------------------------------------------

TEST_F(GroupLifecycle, UnsubscribesGoOutSortedDistinctAndAHundredAFrame) {
  std::vector<std::string> ids;
  // Runs from g1249 down to g1000 with spaces around each id, so both sorting and trimming show.
  // The second g1000 and the blank add nothing, which leaves 250 ids in frames of 100, 100 and 50.
  // With four digits throughout, text order equals number order.
  for (int n = 249; n >= 0; --n) ids.push_back(" g" + std::to_string(1000 + n) + " ");
  ids.push_back("g1000");
  ids.push_back("   ");
  send_unsubscribe_groups(ids);
  const SentFrames sent = take_frames();
  ASSERT_EQ(sent.unsubscribed.size(), 3u);
  EXPECT_EQ(sent.unsubscribed[0].size(), 100u);
  EXPECT_EQ(sent.unsubscribed[1].size(), 100u);
  EXPECT_EQ(sent.unsubscribed[2].size(), 50u);
  EXPECT_EQ(sent.unsubscribed[0].front(), "g1000");
  EXPECT_EQ(sent.unsubscribed[2].back(), "g1249");

  // A list of blanks sends no frame at all, rather than one with an empty list, and a blank
  // subscribe is dropped in the same way.
  send_unsubscribe_groups({" ", ""});
  send_subscribe_group("  ");
  send_subscribe_group(" g7 ");
  const SentFrames more = take_frames();
  EXPECT_TRUE(more.unsubscribed.empty());
  EXPECT_EQ(more.subscribed, (std::vector<std::vector<std::string>>{{"g7"}}));
}

// ---- forgetting and reconcile ----------------------------------------------------

TEST_F(GroupLifecycle, ReconcileForgetsAGroupTheServerDroppedWithEveryKey) {
  // Data for this group is put in memory and in the store before a server list that lacks it sets
  // off the forgetting.
  const std::string g = "g-gone";
  put_rows({row(g), row("g-kept"), row(kNew), row(kOther)});
  // One of the five marks may survive. kNew has a row and is not in the server's list; the
  // upper-case spelling is not canonical, the next two have no row, and kOther is listed by the
  // server.
  PENDING_LOCAL_GROUP_CREATES.set({kNew, "0F8FAD5B-D9CB-469F-A165-70867728950E", "no-row-but-canonical",
                                   "2f8fad5b-d9cb-469f-a165-70867728950e", kOther});
  chat_list::ChannelRecordsList channels;
  channels.add_entries()->set_channel_uuid("ch-1");
  chat_list::GROUP_CHANNELS_CACHE.with_mut([&](auto& cache) { (*cache.mutable_entries())[g] = channels; });
  wire::ChatMessage message;
  message.set_text("hello");
  chat_local::save_chat_messages_local("ch-1", chat_local::SharedMessages{message});
  for (const char* prefix :
       {"app.chat.last_seen.", "app.chat.last_delivered.", "app.chat.last_opened.", "app.chat.seen."})
    app_client_store::set_encoded_value(std::string(prefix) + "ch-1", "x");
  // Chats kept under the group's id and a colon, which the channel list doesn't name. The key for
  // g-gone-2 shares the leading text but not the colon, so it has to survive.
  app_client_store::set_encoded_value("app.chat.messages.g-gone:old", "x");
  app_client_store::set_encoded_value("app.chat.last_seen.g-gone:old", "x");
  app_client_store::set_encoded_value("app.chat.messages.g-gone-2:keep", "x");
  // Indexing the map is enough to create an empty preview entry, which the forgetting must then
  // remove.
  group_previews::GROUP_PREVIEW_STATE.with_mut([&](auto& state) { (*state.mutable_entries())[g]; });
  groups_api::GROUP_PHOTOS.set({{g, "p"}, {"g-kept", "q"}});
  groups_api::save_group_photos();
  groups_api::GROUP_TERMS.set({{g, "t"}});
  groups_api::GROUP_LANDINGS.set({{g, "l"}});
  groups_api::SERVER_GROUP_URL_SLUGS.set({{g, "s"}});
  group_members::GROUP_OWNER_ID.set({{g, "tavikaccountid5"}});
  // A role of a group that stays sits beside the one that goes, so clearing the whole map would be
  // noticed.
  group_members::MEMBER_ROLES.set(
      {{g + "::tavikaccountid5", {"Agreed"}}, {"g-kept::tavikaccountid5", {"Agreed"}}});
  group_members::MEMBER_POWERS.set({{g + "::tavikaccountid5", {"Manage channels"}}});
  groups_api::CHANNEL_ACCESS.set({{"ch-1", {{}, {}, true, false}}});
  groups_api::GROUP_RECORD_CACHE.set({{g, record(g)}});
  groups_api::GROUP_MEMBER_COUNTS.set({{g, 3}});
  groups_api::GROUP_MEMBER_CURSORS.set({{g, "m2"}});
  group_members::GROUP_MEMBERS.set({{g, {{"tavikaccountid5", "", "", "", false}}}});
  groups_api::SEARCHED_COMMUNITIES.set({{g, "G", 1}});
  SEARCHABILITY_PENDING.set({g});
  call_runtime::push_live_message("ch-1", [](wire::ChatMessage& m) { m.set_text("live"); });

  // The service knows these two groups only. kNew gets no record, like a group whose create has
  // not gone through.
  stand_in().put_state("groups/g-kept", record_json("g-kept"));
  stand_in().put_state(std::string("groups/") + kOther, record_json(kOther));
  serve_my_groups({"g-kept", kOther});
  ASSERT_TRUE(run(refresh_my_groups()));

  EXPECT_EQ(row_ids(), (std::vector<std::string>{"g-kept", kNew, kOther})) << "a pending create stays";
  EXPECT_EQ(PENDING_LOCAL_GROUP_CREATES.peek(), (PendingGroupIds{kNew}))
      << "upper case, without a row, and listed by the server all go";
  EXPECT_EQ(load_pending_local_group_creates(), (PendingGroupIds{kNew}));
  // Only the dropped group is unsubscribed; the pending one is missing from the server's list too,
  // but gets no frame.
  EXPECT_EQ(take_frames().unsubscribed, (std::vector<std::vector<std::string>>{{g}}));
  EXPECT_EQ(groups_api::SERVER_GROUP_IDS.peek(), (std::set<std::string, std::less<>>{"g-kept", kOther}));
  EXPECT_EQ(groups_api::group_kind_of(g), groups_api::GroupKind::NotMember);

  // Looks through the stored keys by content, so a leftover under a kind of key that the checks
  // below don't name would still show up.
  std::vector<std::string> left;
  for (const std::string& key : app_client_store::keys_with_prefix(""))
    if (key.find("g-gone") != std::string::npos || key.find("ch-1") != std::string::npos) left.push_back(key);
  EXPECT_EQ(left, (std::vector<std::string>{"app.chat.messages.g-gone-2:keep"}));
  EXPECT_FALSE(chat_local::load_cached_chat_messages("ch-1"));
  EXPECT_FALSE(group_previews::load_group_preview_state().entries().contains(g));
  // These maps are read back from the store and not from their signals, which shows that the
  // removal was saved as well.
  EXPECT_EQ(groups_api::load_group_photos(), (groups_api::GroupTextMap{{"g-kept", "q"}}));
  EXPECT_TRUE(groups_api::load_group_terms().empty());
  EXPECT_TRUE(groups_api::load_group_landings().empty());
  EXPECT_FALSE(groups_api::load_server_group_url_slugs().contains(g));
  EXPECT_FALSE(group_members::load_group_owner_id().contains(g));
  EXPECT_EQ(group_members::load_member_roles().size(), 1u);
  EXPECT_TRUE(group_members::load_member_powers().empty());
  EXPECT_TRUE(groups_api::load_channel_access().empty());
  EXPECT_FALSE(chat_list::load_group_channels_cache().entries().contains(g));
  // The next four maps are checked in their signals, as the state they hold is cleared in memory.
  EXPECT_FALSE(groups_api::GROUP_RECORD_CACHE.peek().contains(g));
  EXPECT_FALSE(groups_api::GROUP_MEMBER_COUNTS.peek().contains(g));
  EXPECT_FALSE(groups_api::GROUP_MEMBER_CURSORS.peek().contains(g));
  EXPECT_FALSE(group_members::GROUP_MEMBERS.peek().contains(g));
  EXPECT_TRUE(groups_api::SEARCHED_COMMUNITIES.peek().empty());
  EXPECT_TRUE(SEARCHABILITY_PENDING.peek().empty());
  EXPECT_FALSE(call_runtime::LIVE_MESSAGES.peek().by_chat.contains("ch-1"));
  ASSERT_TRUE(veltra::testing::run_until([] { return !GROUP_BOOTSTRAPS->running; }));
}

// A list request takes a number when it goes out, and adopting a group notes where in that order
// it happened. A list numbered before the adoption can't speak for the new group, so its absence
// there removes nothing; a list requested afterwards does count.
TEST_F(GroupLifecycle, AStaleGroupListNeverForgetsAGroupAdoptedAfterItWentOut) {
  put_rows({row("g-old")});
  stand_in().put_state("groups/g-old", record_json("g-old"));
  serve_my_groups({"g-old"});

  // A list request goes out; then a create succeeds; then the list answers
  // without the new group.
  const std::uint64_t stale = number_group_list_request();
  // The answer is kept aside and applied by hand further down, which places the create between the
  // request and its answer.
  auto listed = run(groups_api::fetch_my_groups());
  ASSERT_TRUE(listed);
  put_rows({row("g-old"), row(kNew)});
  PENDING_LOCAL_GROUP_CREATES.set({kNew});
  GroupRecord created = record(kNew);
  created.group_link_enabled = true;
  adopt_created_group(created);
  // The pending mark is gone from here on, so when the row survives the stale list it is the
  // adoption that keeps it.
  EXPECT_TRUE(PENDING_LOCAL_GROUP_CREATES.peek().empty());
  (void)take_frames();

  ASSERT_TRUE(reconcile_my_groups(*listed, stale));
  EXPECT_EQ(row_ids(), (std::vector<std::string>{"g-old", kNew}));
  EXPECT_EQ(groups_api::group_kind_of(kNew), groups_api::GroupKind::Member);
  EXPECT_TRUE(take_frames().unsubscribed.empty());

  // An answer older than one applied is ignored altogether.
  const std::uint64_t older = number_group_list_request();
  const std::uint64_t newer = number_group_list_request();
  ASSERT_TRUE(reconcile_my_groups(*listed, newer));
  // The older answer comes in after the newer one and is empty. Had it been applied, g-old would
  // have gone as well.
  EXPECT_FALSE(reconcile_my_groups({}, older));
  EXPECT_EQ(row_ids(), (std::vector<std::string>{"g-old"})) << "the newer list did not hold it: gone";
  ASSERT_TRUE(veltra::testing::run_until([] { return !GROUP_BOOTSTRAPS->running; }));
}

TEST_F(GroupLifecycle, ANewGroupArrivesWithItsChannelsAndRecentHistory) {
  stand_in().put_state(
      "groups/g-new/channels",
      {{"channels",
        {{{"channel_uuid", "c-a"}, {"name", "general"}}, {{"channel_uuid", "c-b"}, {"name", "random"}}}}});
  stand_in().put_state("history/c-a",
                       {{"rows",
                         {{{"message_id", 11}, {"author_id", "tavikaccountid7"}, {"body", "mine"}},
                          {{"message_id", 12}, {"author_id", "tavikaccountid8"}, {"body", "theirs"}}}}});
  // With a count of 1 only the first message request fails. Channels are fetched in list order, so
  // that is the one for c-a; the request for c-b still goes out, which makes two.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/messages"}, {"status", 500}, {"count", 1}});
  stand_in().put_state("groups/g-new", record_json("g-new"));
  serve_my_groups({"g-new"});
  ASSERT_TRUE(run(refresh_my_groups()));
  ASSERT_TRUE(veltra::testing::run_until([] { return !GROUP_BOOTSTRAPS->running; }));
  // The channel list is cached before any history is fetched, so both channels are there despite
  // the failed request.
  ASSERT_EQ(chat_list::GROUP_CHANNELS_CACHE.peek().entries().at("g-new").entries_size(), 2);
  // The first channel's fetch failed and was skipped; the second had none.
  EXPECT_FALSE(chat_local::load_cached_chat_messages("c-a"));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/messages").size(), 2u);

  // Called directly, without the queue. The fault is used up by now, so both rows of c-a arrive;
  // the run after it fetches the same two message ids and the count stays at 2.
  run(bootstrap_group_history("g-new", "tavikaccountid7"));
  auto cached = chat_local::load_cached_chat_messages("c-a");
  ASSERT_TRUE(cached);
  ASSERT_EQ(cached->size(), 2u);
  run(bootstrap_group_history("g-new", "tavikaccountid7"));
  EXPECT_EQ(chat_local::load_cached_chat_messages("c-a")->size(), 2u) << "known rows are not added again";
  EXPECT_TRUE(history_sync::GROUP_ACCESS_DENIALS.peek().empty()) << "a server error is no refusal";

  // A group the service refuses: the channel keeps why, for when it opens.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/messages"},
                        {"status", 403},
                        {"count", 1},
                        {"body", {{"error", "group_deleted"}, {"message", "Deleted by its owner."}}}});
  run(bootstrap_group_history("g-new", "tavikaccountid7"));
  // The error and message of the 403 body become the two fields of the denial, kept under the
  // channel's id and not the group's.
  EXPECT_EQ(history_sync::GROUP_ACCESS_DENIALS.peek().at("c-a"),
            (history_sync::GroupAccessDenial{"group_deleted", "Deleted by its owner."}));
}

// The probe renders nothing, so it leaves the preview it saw here for the test to read.
std::string g_new_group_preview;

// The chat list's rows as the mounted list holds them.
veltra::Element NewGroupRowProbe() {
  // Built inside a memo, so the test covers whether fetched history makes a list that is already
  // mounted compute its rows again, and not only whether a fresh build would show it.
  const auto rows = veltra::use_memo([] { return chat_list::build_chat_list_rows(); });
  // Cleared on each render, so a row that is no longer listed doesn't leave its old preview
  // behind.
  g_new_group_preview.clear();
  for (const chat_list::ChatListEntry& row : rows.read())
    if (row.id == "g-new") g_new_group_preview = row.preview;
  return veltra::empty();
}

TEST_F(GroupLifecycle, AMountedChatListPreviewsANewGroupOnceItsHistoryIsFetched) {
  stand_in().put_state("groups/g-new/channels",
                       {{"channels", {{{"channel_uuid", "c-a"}, {"name", "general"}}}}});
  stand_in().put_state(
      "history/c-a",
      {{"rows", {{{"message_id", 12}, {"author_id", "tavikaccountid8"}, {"body", "first words"}}}}});
  stand_in().put_state("groups/g-new", record_json("g-new"));
  serve_my_groups({"g-new"});
  signal_queue::testing::reset_refresh_tick_throttle();  // no bump of an earlier test holds this one back
  // Mounted before the refresh, so the first rows are built without g-new and its preview can only
  // come from a later render.
  veltra::testing::TestDom list(NewGroupRowProbe);
  ASSERT_TRUE(run(refresh_my_groups()));
  // Waits for both conditions, since an idle runner alone doesn't show that the list has rendered
  // again. The list is settled on each pass so that pending renders can happen, and the last
  // preview seen is printed on failure.
  ASSERT_TRUE(veltra::testing::run_until([&] {
    list.settle();
    return !GROUP_BOOTSTRAPS->running && g_new_group_preview.find("first words") != std::string::npos;
  })) << g_new_group_preview;
}

// ---- create, retry, leave, disband, add --------------------------------------------

TEST_F(GroupLifecycle, AFailedCreateKeepsRowAndMarkAndAMalformedReplyAdoptsNothing) {
  struct Case {
    const char* what;
    int status;
    const char* body;
  };
  // The last two cases answer 201, which shows that a success status is not enough: the reply
  // needs its required fields and nothing after the JSON before the group is adopted.
  const std::vector<Case> cases = {
      {"server error", 500, R"({"error":"boom"})"},
      {"no group_link_enabled", 201,
       R"({"group_id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"N","searchable":false})"},
      {"trailing text", 201,
       R"({"group_id":"0f8fad5b-d9cb-469f-a165-70867728950e","name":"N","searchable":false,"group_link_enabled":true} x)"},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    put_rows({row(kNew)});
    PENDING_LOCAL_GROUP_CREATES.set({kNew});
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/groups"},
                          {"status", c.status},
                          {"content_type", "application/json"},
                          {"body", c.body},
                          {"count", 1}});
    groups_api::NewGroupFields fields;
    fields.group_id = kNew;
    fields.name = "  New  ";
    run(create_group_with_default_channel(fields));
    // With the row and the mark still in place, retry_pending_group_creates has what it needs to
    // try this group again.
    EXPECT_EQ(row_ids(), (std::vector<std::string>{kNew})) << c.what;
    EXPECT_EQ(load_pending_local_group_creates(), (PendingGroupIds{kNew})) << c.what;
    EXPECT_EQ(calls(), (std::vector<std::string>{"POST /v1/groups"})) << c.what << ": no channel";
    EXPECT_FALSE(groups_api::SERVER_GROUP_IDS.peek().contains(kNew)) << c.what;
    EXPECT_TRUE(toasted(kCreateFailedText)) << c.what;
    EXPECT_FALSE(toasted(kCreatedText)) << c.what;
  }
}

TEST_F(GroupLifecycle, ACreatedGroupIsAdoptedAndGetsItsGeneralChannel) {
  put_rows({row(kNew)});
  PENDING_LOCAL_GROUP_CREATES.set({kNew});
  groups_api::NewGroupFields fields;
  fields.group_id = kNew;
  fields.name = "  New  ";
  fields.bio = "Trails on Saturdays";
  // Searchable and terms are filled in on purpose: the request must carry searchable as false and
  // have no terms at all.
  fields.searchable = true;
  fields.terms = "ignored";
  run(create_group_with_default_channel(fields));
  EXPECT_TRUE(toasted(kCreatedText));
  // The channel is requested after the group, since its path needs a group the service already
  // has.
  EXPECT_EQ(calls(), (std::vector<std::string>{"POST /v1/groups",
                                               std::string("POST /v1/groups/") + kNew + "/channels"}));
  const json body =
      json::parse(stand_in().requests("chat_api", "/v1/groups")[0].at("body_text").get<std::string>());
  // The name was given with spaces on both sides, and the request carries it trimmed.
  EXPECT_EQ(body.at("name"), "New");
  EXPECT_EQ(body.at("bio"), "Trails on Saturdays");
  EXPECT_FALSE(body.at("searchable").get<bool>());
  EXPECT_FALSE(body.contains("terms"));
  EXPECT_TRUE(load_pending_local_group_creates().empty());
  EXPECT_EQ(groups_api::group_kind_of(kNew), groups_api::GroupKind::Member);
  EXPECT_EQ(take_frames().subscribed, (std::vector<std::vector<std::string>>{{kNew}}));
  EXPECT_EQ(chat_list::GROUP_CHANNELS_CACHE.peek().entries().at(kNew).entries(0).name(), "general");
  ASSERT_TRUE(veltra::testing::run_until([] { return !GROUP_BOOTSTRAPS->running; }));
}

// Groups are retried in the order of the rows, not of the pending set: kOther goes first although
// kNew sorts before it. g-plain has no pending mark and is left alone, and the upper-case mark
// matches no row.
TEST_F(GroupLifecycle, TheLaunchRetryCreatesThenReAddsMembersThenMakesGeneral) {
  wire::UserGroupRecord first = row(kOther);
  // Zero counts as a real time here: it is sent as the start of 1970 and not left out.
  first.set_created_at(0);
  first.set_photo_url("https://p/o");
  first.set_bio("Lakeside walks");
  wire::UserGroupRecord second = row(kNew);
  second.set_created_at(1704164645);
  put_rows({row("g-plain"), first, second});
  PENDING_LOCAL_GROUP_CREATES.set({kNew, kOther, "0F8FAD5B-D9CB-469F-A165-70867728950E"});
  // Keys are the group id, two colons and the account. The user's own entry leads to no request,
  // while the other two members of kNew get one each, with or without roles.
  group_members::MEMBER_ROLES.set({{std::string(kNew) + "::tavikaccountid9", {"Member"}},
                                   {std::string(kNew) + "::tavikaccountid7", {"Agreed"}},  // the user
                                   {std::string(kNew) + "::tavikaccountid12", {}},
                                   {std::string(kOther) + "::tavikaccountid3", {}}});
  // The first row's create fails: its members and channel are not tried.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/groups"}, {"status", 503}, {"count", 1}});

  run(retry_pending_group_creates());
  const std::string g = std::string("/v1/groups/") + kNew;
  // After the friends request comes the failed create of kOther with nothing following it, then
  // the create of kNew, its two members and last its channel. One group's failure doesn't stop the
  // next.
  EXPECT_EQ(calls(), (std::vector<std::string>{"GET /v1/me/friends", "POST /v1/groups", "POST /v1/groups",
                                               "POST " + g + "/members", "POST " + g + "/members",
                                               "POST " + g + "/channels"}));
  const auto creates = stand_in().requests("chat_api", "/v1/groups");
  const json failed = json::parse(creates[0].at("body_text").get<std::string>());
  EXPECT_EQ(failed.at("group_id"), kOther);
  EXPECT_EQ(failed.at("created_at"), "1970-01-01T00:00:00Z");
  EXPECT_EQ(failed.at("photo_url"), "https://p/o");
  EXPECT_EQ(failed.at("bio"), "Lakeside walks");
  const json retried = json::parse(creates[1].at("body_text").get<std::string>());
  EXPECT_EQ(retried.at("created_at"), "2024-01-02T03:04:05Z");
  EXPECT_FALSE(retried.contains("photo_url"));
  EXPECT_FALSE(retried.contains("bio")) << "an empty bio is left out";
  EXPECT_FALSE(toasted(kCreatedText) || toasted(kCreateFailedText)) << "the retry at the start is quiet";
  // The accounts are compared as text, so the one ending in 12 comes before the one ending in 9.
  const auto adds = stand_in().requests("chat_api", g + "/members");
  EXPECT_EQ(adds[0].at("body_text"), R"({"tavikaccountid":"tavikaccountid12"})") << "sorted as text";
  EXPECT_EQ(adds[1].at("body_text"), R"({"tavikaccountid":"tavikaccountid9"})");
  // kOther keeps its mark because its create failed. The upper-case mark stays too: the retry
  // clears the mark of the group it created and leaves the others.
  EXPECT_EQ(load_pending_local_group_creates(),
            (PendingGroupIds{"0F8FAD5B-D9CB-469F-A165-70867728950E", kOther}));
  ASSERT_TRUE(veltra::testing::run_until([] { return !GROUP_BOOTSTRAPS->running; }));
}

// The counter shows that the callback runs on success only: it is 1 after a refused disband and a
// good leave, and 2 after the disband that works.
TEST_F(GroupLifecycle, LeavingAndDisbandingSayHowItWent) {
  // A bearer whose claim is the signed-in account, so the service knows the
  // member leaving as the caller.
  constexpr const char* kJwt = "eyJhbGciOiJub25lIn0.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.sig";
  sign_in(kJwt);
  // The user owns g-mine and is only a member of g-theirs, so the same disband call is accepted
  // for one and refused for the other.
  stand_in().put_state("groups/g-mine", record_json("g-mine", "tavikaccountid7"));
  stand_in().put_state("groups/g-theirs", record_json("g-theirs", "someone"));
  stand_in().put_state("my-groups/tavikaccountid7", {{"groups", {"g-mine", "g-theirs"}}});
  put_rows({row("g-mine"), row("g-theirs")});
  int done = 0;

  run(disband_group("g-theirs", [&] { ++done; }));
  EXPECT_TRUE(toasted(kDisbandFailedText)) << "only the owner disbands";
  run(leave_group("g-theirs", [&] { ++done; }));
  EXPECT_TRUE(toasted(kLeftText));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(row_ids(), (std::vector<std::string>{"g-mine"}));
  EXPECT_EQ(take_frames().unsubscribed, (std::vector<std::vector<std::string>>{{"g-theirs"}}));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/groups/g-theirs/members/tavikaccountid7").size(), 1u);

  run(leave_group("g-theirs", {}));
  EXPECT_TRUE(toasted(kLeaveFailedText)) << "no longer a member";
  run(disband_group("g-mine", [&] { ++done; }));
  EXPECT_TRUE(toasted(kDisbandedText));
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(row_ids().empty());

  // Removing the stored session stands for being signed out. The requests are counted just before
  // the call, so an equal count afterwards shows that leave_group gave up before sending one.
  app_client_store::remove_value(local_store::kAccountSessionKey);
  const std::size_t before = stand_in().requests("chat_api").size();
  run(leave_group("g-mine", {}));
  EXPECT_TRUE(toasted(kLeaveUnresolvedText));
  EXPECT_EQ(stand_in().requests("chat_api").size(), before) << "signed out: nothing sent";
}

// The text follows the service's answer: a cooldown without a message gets the fixed sentence
// about 24 hours, one with a message quotes it, and a group the service doesn't know gets the
// general failure text.
TEST_F(GroupLifecycle, AddingAMemberSaysWhyItFailed) {
  stand_in().put_state("groups/g-add", record_json("g-add", kToken));
  serve_my_groups({"g-add"});
  stand_in().put_state("groups/g-add/cooldowns/tavikaccountid8", json::object());
  stand_in().put_state("groups/g-add/cooldowns/tavikaccountid9", {{"message", "Back tomorrow."}});

  run(add_group_member_task("g-add", "tavikaccountid8", "Ann"));
  EXPECT_TRUE(
      toasted("Can\u2019t add Ann yet \u2014 they recently left or were removed from this group. Try "
              "again in 24 hours."));
  run(add_group_member_task("g-add", "tavikaccountid9", "Bo"));
  EXPECT_TRUE(toasted("Can\u2019t add Bo yet: Back tomorrow."));
  run(add_group_member_task("nope", "tavikaccountid9", "Cy"));
  EXPECT_TRUE(toasted("Couldn\u2019t add Cy. Try again."));

  // Roles stored before the add. A successful add must leave them as they are and not start the
  // member without any.
  group_members::MEMBER_ROLES.set({{"g-add::tavikaccountid5", {"Mod"}}});
  run(add_group_member_task("g-add", "tavikaccountid5", "Di"));
  EXPECT_EQ(group_members::MEMBER_ROLES.peek().at("g-add::tavikaccountid5"), std::vector<std::string>{"Mod"})
      << "the stored roles are kept";
  // Holds just the account whose add went through; the two refused ones are not in the list.
  std::vector<std::string> members;
  for (const auto& m : group_members::GROUP_MEMBERS.peek().at("g-add")) members.push_back(m.tavikaccountid);
  EXPECT_EQ(members, (std::vector<std::string>{"tavikaccountid5"})) << "the first page again";
}

// A join counts only if the group in the reply carries the slug that was asked for. The first
// reply has status 200 but the slug zzzzzzzzzz, so no row is written and no subscribe goes out.
// The fault serves once, and the second join gets the real group.
TEST_F(GroupLifecycle, AJoinIsAdoptedUnlessTheReplyNamesAnotherLink) {
  stand_in().put_state("groups/g-link", record_json("g-link", "", "abcdefghjk"));
  json other_link = record_json("g-link", "", "abcdefghjk");
  other_link["url_slug"] = "zzzzzzzzzz";
  const json elsewhere = {{"group", other_link}};
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/group-links/abcdefghjk/join"},
                        {"status", 200},
                        {"content_type", "application/json"},
                        {"body", elsewhere.dump()},
                        {"count", 1}});
  EXPECT_FALSE(run(join_group_by_link("abcdefghjk")));
  EXPECT_TRUE(row_ids().empty());
  EXPECT_TRUE(take_frames().subscribed.empty());

  // The spaces around the slug show that it is trimmed before it is sent and before it is compared
  // with the reply.
  auto joined = run(join_group_by_link(" abcdefghjk "));
  ASSERT_TRUE(joined);
  EXPECT_EQ(row_ids(), (std::vector<std::string>{"g-link"}));
  EXPECT_EQ(take_frames().subscribed, (std::vector<std::vector<std::string>>{{"g-link"}}));
  ASSERT_TRUE(veltra::testing::run_until([] { return !GROUP_BOOTSTRAPS->running; }));
}

TEST(LaunchRetryTime, SecondsBecomeRfc3339InUtc) {
  EXPECT_EQ(rfc3339_of_unix_seconds(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(rfc3339_of_unix_seconds(1704164645), "2024-01-02T03:04:05Z");
  // RFC 3339 writes the year with four digits, so the largest 64-bit count of seconds has no text,
  // and the result is empty instead of a wrong date.
  EXPECT_FALSE(rfc3339_of_unix_seconds(std::numeric_limits<std::int64_t>::max()));
}

}  // namespace
}  // namespace tavik::group_lifecycle
