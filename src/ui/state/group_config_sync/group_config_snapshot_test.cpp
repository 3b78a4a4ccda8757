/*
 * Checks that a group's configuration survives the way from snapshot to local state and back, and
 * that local edits merge onto a read. The tests share one full snapshot for group "g" with entries
 * of group "h" mixed in, so that a leak across groups shows up as an extra entry. The fixture
 * gives each test a fresh account with a row for both groups. Resetting the signals in the middle
 * of a test separates what was stored from what was only in memory.
 */
#include "src/ui/state/group_config_sync/group_config_snapshot.h"

#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/groups_api/group_config_sets.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::group_config_sync {
namespace {

using local_store::TextListMap;
using local_store::TextMap;

// Sets id, name and bio only; the record's other fields keep their defaults in the stored and the
// expected rows alike.
wire::UserGroupRecord row(const char* id, const char* name, const char* bio) {
  wire::UserGroupRecord r;
  r.set_id(id);
  r.set_name(name);
  r.set_bio(bio);
  return r;
}

// A configuration touching every field, with entries of another group mixed in.
wire::GroupConfigSnapshot full_snapshot() {
  wire::GroupConfigSnapshot s;
  // Each RoleMeta value differs from its default, so a hoist or position lost on the way would be
  // noticed.
  wire::RoleMeta* role = s.add_roles();
  role->set_name("r-a");
  role->set_hoist(true);
  role->set_position(2);
  s.set_landing("general");
  s.set_photo_url("https://media.example/g.png");
  s.add_locked_channels("g::frozen");
  // Shares its suffix with the entry above, so only the prefix check can tell the two apart.
  s.add_locked_channels("h::frozen");
  s.add_read_channels("g::news");
  s.add_locked_categories("g::Team");
  (*s.mutable_channel_renames())["g::general"] = "Lounge";
  (*s.mutable_channel_renames())["h::general"] = "Not ours";
  (*s.mutable_category_renames())["g::Talk"] = "Chat";
  (*s.mutable_category_renames())["h::Talk"] = "Not ours";
  (*s.mutable_role_renames())["r-a"] = "Gardeners";
  // The first owner passes is_account_key and the second doesn't, so applying keeps one of the
  // two.
  s.add_group_owners("tavikaccountid8");
  s.add_group_owners("someone");
  s.set_group_terms("Be kind.");
  // The blanks at both ends are there for the trimming in apply_profile.
  s.set_name("  Garden Club ");
  // Setting the bio makes it present even though it is empty, which is what lets it clear the
  // row's "Old bio".
  s.set_bio("");
  return s;
}

// Starts a fresh account before and after each test, as the signals are global and would carry
// entries from one test to the next. Row "g" comes first, so the tests read it at index 0.
class GroupConfigSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    groups_api::USER_GROUPS.set({row("g", "Garden", "Old bio"), row("h", "Other", "")});
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(GroupConfigSnapshot, ApplyingWritesOnlyTheGroupsOwnEntriesAndSavesThem) {
  // Each container starts with a "g::" entry that the snapshot lacks, which must go, and an "h::"
  // entry, which must stay.
  chat_list::CHANNEL_RENAMES.set({{"g::old", "Gone"}, {"h::x", "Kept"}});
  group_members::ROLE_RENAMES.set({{"g::r-b", "Gone"}, {"h::r-b", "Kept"}});
  groups_api::LOCKED_CHANNELS.set({"g::old", "h::x"});
  apply_group_config_snapshot("g", full_snapshot());

  EXPECT_EQ(groups_api::LOCKED_CHANNELS.peek(), (groups_api::GroupScopedSet{"g::frozen", "h::x"}));
  EXPECT_EQ(groups_api::READ_CHANNELS.peek(), groups_api::GroupScopedSet{"g::news"});
  EXPECT_EQ(groups_api::LOCKED_CATEGORIES.peek(), groups_api::GroupScopedSet{"g::Team"});
  veltra::reset_all_global_signals();  // what was saved reads back; the sets were in memory only
  EXPECT_TRUE(groups_api::LOCKED_CHANNELS.peek().empty());
  // From here on the values come from storage. The triple is name, hoist, position.
  EXPECT_EQ(group_members::GROUP_ROLES.peek().at("g"),
            (std::vector<group_members::RoleMeta>{{"r-a", true, 2}}));
  EXPECT_EQ(groups_api::GROUP_LANDINGS.peek().at("g"), "general");
  EXPECT_EQ(groups_api::GROUP_PHOTOS.peek().at("g"), "https://media.example/g.png");
  EXPECT_EQ(groups_api::GROUP_TERMS.peek().at("g"), "Be kind.");
  EXPECT_EQ(chat_list::CHANNEL_RENAMES.peek(), (TextMap{{"g::general", "Lounge"}, {"h::x", "Kept"}}));
  EXPECT_EQ(chat_list::CATEGORY_RENAMES.peek(), (TextMap{{"g::Talk", "Chat"}})) << "never another group's";
  // "g::r-b" is gone because the group's renames are replaced as a whole, and the wire key "r-a"
  // has gained the prefix.
  EXPECT_EQ(group_members::ROLE_RENAMES.peek(), (TextMap{{"g::r-a", "Gardeners"}, {"h::r-b", "Kept"}}));
  EXPECT_EQ(group_members::GROUP_OWNERS.peek(), (TextListMap{{"g", {"tavikaccountid8"}}}));
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0), row("g", "Garden Club", "")) << "trimmed name, bio cleared";
}

TEST_F(GroupConfigSnapshot, EmptyValuesKeepTheLocalOnesAndEmptyRenamesOrOwnersRemove) {
  // Fills the state first, so the sparse snapshot has something to keep or to remove.
  apply_group_config_snapshot("g", full_snapshot());
  // Roles, landing, photo and terms are left out and must survive; the locked channels are left
  // out too, but must be emptied.
  wire::GroupConfigSnapshot sparse;
  (*sparse.mutable_role_renames())["r-a"] = "";
  // Both owners fail is_account_key, so the filtered list is empty and the group's entry is
  // erased.
  sparse.add_group_owners("tavikaccountid0");
  sparse.add_group_owners("nobody");
  // The name is present, so apply_profile gets past its first check, and then trims to nothing.
  sparse.set_name(" \t ");
  apply_group_config_snapshot("g", sparse);
  EXPECT_EQ(group_members::GROUP_ROLES.peek().at("g").size(), 1u);
  EXPECT_EQ(groups_api::GROUP_LANDINGS.peek().at("g"), "general");
  EXPECT_EQ(groups_api::GROUP_PHOTOS.peek().at("g"), "https://media.example/g.png");
  EXPECT_EQ(groups_api::GROUP_TERMS.peek().at("g"), "Be kind.");
  EXPECT_TRUE(group_members::ROLE_RENAMES.peek().empty()) << "an empty rename removes it";
  EXPECT_FALSE(group_members::GROUP_OWNERS.peek().contains("g")) << "only malformed owners";
  EXPECT_EQ(groups_api::USER_GROUPS.peek().at(0).name(), "Garden Club") << "a blank name renames nothing";
  EXPECT_TRUE(groups_api::LOCKED_CHANNELS.peek().empty()) << "an absent list empties the group's";

  // The prefix "nowhere::" matches none of the snapshot's scoped keys, and apply_profile returns
  // when it finds no row.
  apply_group_config_snapshot("nowhere", full_snapshot());
  EXPECT_EQ(groups_api::USER_GROUPS.peek().size(), 2u) << "no row is created";
}

TEST_F(GroupConfigSnapshot, APushRightAfterAnApplySendsTheSameEntriesBack) {
  apply_group_config_snapshot("g", full_snapshot());
  // Added after the apply, so only the prefix check in copy_scoped can keep it out of the built
  // snapshot.
  chat_list::CHANNEL_RENAMES.with_mut([](TextMap& all) { all["h::y"] = "Other group"; });
  const wire::GroupConfigSnapshot pushed = build_group_config_snapshot("g");

  // Starts from the full snapshot and takes out what applying filters: the "h::" entries, the
  // malformed owner and the blanks around the name. The role rename needs no change, as its prefix
  // is added on applying and cut again on building.
  wire::GroupConfigSnapshot expected = full_snapshot();
  expected.clear_locked_channels();
  expected.add_locked_channels("g::frozen");
  expected.mutable_channel_renames()->erase("h::general");
  expected.mutable_category_renames()->erase("h::Talk");
  expected.clear_group_owners();
  expected.add_group_owners("tavikaccountid8");
  expected.set_name("Garden Club");
  expected.set_url_slug("");
  std::string difference;
  google::protobuf::util::MessageDifferencer diff;
  diff.ReportDifferencesToString(&difference);
  EXPECT_TRUE(diff.Compare(expected, pushed)) << difference;
  EXPECT_TRUE(pushed.role_renames().contains("r-a")) << "keys without the group's prefix";

  // A group with no local state still gives a snapshot, with name and bio absent instead of empty.
  const wire::GroupConfigSnapshot bare = build_group_config_snapshot("nowhere");
  EXPECT_FALSE(bare.has_name());
  EXPECT_FALSE(bare.has_bio());
  EXPECT_TRUE(bare.roles().empty());
}

TEST_F(GroupConfigSnapshot, LocalEditsLandOnTopOfARead) {
  wire::GroupConfigSnapshot local;
  local.set_name("Lions");
  local.set_bio("New bio");
  (*local.mutable_channel_renames())["g::general"] = "Den";
  (*local.mutable_role_renames())["r-b"] = "Cubs";
  local.add_locked_channels("g::new");
  // Also in the read, so it must not be added twice: the read's two entries plus "g::new" make
  // three.
  local.add_locked_channels("g::frozen");
  // No owed edits are passed below, so this owner must not reach the result.
  local.add_group_owners("tavikaccountid1");
  const wire::GroupConfigSnapshot merged = with_local_edits(full_snapshot(), local);
  EXPECT_EQ(merged.name(), "Lions");
  EXPECT_EQ(merged.bio(), "New bio");
  EXPECT_EQ(merged.channel_renames().at("g::general"), "Den");
  EXPECT_EQ(merged.role_renames().at("r-a"), "Gardeners");
  EXPECT_EQ(merged.role_renames().at("r-b"), "Cubs");
  EXPECT_EQ(merged.locked_channels_size(), 3) << "g::frozen, h::frozen, g::new";
  EXPECT_EQ(merged.group_owners(0), "tavikaccountid8") << "owners nobody edited stay the service's";
  // Still "tavikaccountid8" and "someone": with_local_edits doesn't filter the read's owners as
  // applying does.
  EXPECT_EQ(merged.group_owners_size(), 2);
  EXPECT_EQ(merged.roles_size(), 1) << "roles nobody edited stay the service's";
}

TEST_F(GroupConfigSnapshot, OwedRoleAndOwnerEditsLandOnTopOfARead) {
  wire::GroupConfigSnapshot local;
  wire::RoleMeta* added = local.add_roles();
  added->set_name("r-new");
  added->set_position(3);
  local.add_roles()->set_name("r-stale");  // held here, not an edit: the read holds
  local.add_group_owners("tavikaccountid1");
  // Held locally but not owed, so it stays out of the merged owners.
  local.add_group_owners("tavikaccountid5");
  ConfigEdits owed;
  // After the first merge "r-new" and "r-gone" are both added. The second moves "r-gone" to the
  // removed list, behind "r-a", because entries are appended in the order `later` gives them.
  owed.merge({.roles_added = {"r-new", "r-gone"}, .owners_added = {"tavikaccountid1"}});
  owed.merge({.roles_removed = {"r-a", "r-gone"}, .owners_removed = {"tavikaccountid8"}});
  EXPECT_EQ(owed.roles_added, std::vector<std::string>{"r-new"});
  EXPECT_EQ(owed.roles_removed, (std::vector<std::string>{"r-a", "r-gone"}));

  // The read's roles start as {"r-a"}: the removal empties the list, "r-gone" matches nothing, and
  // "r-new" is copied from `local` with position 3. The owners go from {"tavikaccountid8",
  // "someone"} to {"someone"}, then gain "tavikaccountid1" at the end.
  const wire::GroupConfigSnapshot merged = with_local_edits(full_snapshot(), local, owed);
  std::vector<std::string> roles;
  for (const auto& role : merged.roles()) roles.push_back(role.name());
  EXPECT_EQ(roles, std::vector<std::string>{"r-new"});
  EXPECT_EQ(merged.roles(0).position(), 3);
  EXPECT_FALSE(merged.role_renames().contains("r-a")) << "a removed role takes its rename along";
  EXPECT_EQ(std::vector<std::string>(merged.group_owners().begin(), merged.group_owners().end()),
            (std::vector<std::string>{"someone", "tavikaccountid1"}));
}

}  // namespace
}  // namespace tavik::group_config_sync
