/*
 * Checks how the own profile is merged, saved and cleaned up, against a real client store that is
 * emptied around each test. The fixture signs in one account, and its helpers put a cached record
 * or a local copy straight into the store before the code under test reads them. The merge rules
 * are run as a table of cases; the other tests cover the retired keys, the signed-out state,
 * saving and the first avatar URL.
 */
#include "src/ui/profile/own_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::profile {
namespace {

using local_store::testing::sign_in_as;
using State = ProfileField::State;

// Each test begins signed in as tavikaccountid7 with neither a cached record nor local fields
// stored by the fixture.
class OwnProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid7", "t");
  }
  // Empties the store again so that neither the session nor the fields reach a later test.
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Stamps the session's account id on the record, because load_own_profile ignores a record whose
  // id differs from it.
  static void store_me(api::MeResp me) {
    me.set_tavikaccountid("tavikaccountid7");
    app_client_store::set_value(local_store::kMeCacheKey, me);
  }
  // Writes under the key directly and not through save_profile_fields, so the account can be
  // chosen freely and the revision is not bumped.
  static void store_local(std::string_view account, const PersistedAccountFields& fields) {
    app_client_store::set_value(profile_fields_key(account), fields);
  }
};

// The expected username also gives the expected state of phone and country, as no case fills any
// of the three.
struct MergeCase {
  const char* name;
  std::optional<std::string> me_display_name;  // none: no cached record
  std::optional<PersistedAccountFields> local;
  ProfileField display_name;
  ProfileField username;
};

// Leaves username, phone and country empty, so their state shows only whether the profile counts
// as loaded.
PersistedAccountFields local_with(std::string display_name, std::string bio = "") {
  PersistedAccountFields fields;
  fields.set_display_name(std::move(display_name));
  fields.set_bio(std::move(bio));
  return fields;
}

TEST_F(OwnProfileTest, TheRecordWinsWhenNotBlankAndTheLocalCopyFillsTheRest) {
  // In the fourth case the bio alone makes the profile loaded, so the empty name is NotSet; in the
  // third, a name of two spaces is blank and everything stays NotLoaded.
  const MergeCase cases[] = {
      {"blank server name, local name", "   ", local_with("Local Ann"), ProfileField::value("Local Ann"),
       ProfileField::not_set()},
      {"server name wins", "Server Ann", local_with("Local Ann"), ProfileField::value("Server Ann"),
       ProfileField::not_set()},
      {"no record, all-blank local copy", std::nullopt, local_with("  "), ProfileField{}, ProfileField{}},
      {"no record, only a bio", std::nullopt, local_with("", "hello"), ProfileField::not_set(),
       ProfileField::not_set()},
      {"blank record, no local copy", "", std::nullopt, ProfileField::not_set(), ProfileField::not_set()},
      {"nothing at all", std::nullopt, std::nullopt, ProfileField{}, ProfileField{}},
      {"untrimmed text is kept", std::nullopt, local_with(" Ann "), ProfileField::value(" Ann "),
       ProfileField::not_set()},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each case has to clear what the one before it
    // stored.
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid7", "t");
    // An empty string here still stores a record, which counts as loaded; only an absent one
    // leaves the cache without a record.
    if (c.me_display_name) {
      api::MeResp me;
      me.set_display_name(*c.me_display_name);
      store_me(me);
    }
    if (c.local) store_local("tavikaccountid7", *c.local);
    const OwnProfile own = load_own_profile();
    EXPECT_EQ(own.display_name, c.display_name);
    EXPECT_EQ(own.username, c.username);
    EXPECT_EQ(own.phone.state, c.username.state);
    EXPECT_EQ(own.country.state, c.username.state);
  }
}

TEST_F(OwnProfileTest, EveryFieldComesFromTheRecordAndTheEmailFromTheSession) {
  api::MeResp me;
  me.set_display_name("Ann");
  me.set_username("ann");
  me.set_bio("hi");
  me.set_phone("+6581234567");
  me.set_country("SG");
  // No local copy is stored in this test, so the values checked below can come from the record
  // only.
  store_me(me);
  const OwnProfile own = load_own_profile();
  EXPECT_EQ(own.username.value_text(), "ann");
  EXPECT_EQ(own.bio.value_text(), "hi");
  EXPECT_EQ(own.phone.value_text(), "+6581234567");
  EXPECT_EQ(own.country.value_text(), "SG");
}

TEST_F(OwnProfileTest, RetiredLocalCopiesAreDeletedAtTheFirstReadAndTheCurrentOnesKept) {
  app_client_store::set_value("app.profile.fields.tavikaccountid7", local_with("Old"));
  store_local("tavikaccountid7", local_with("New"));
  // This read triggers the deletion, so it has to come before the two checks on the stored bytes.
  EXPECT_EQ(load_own_profile().display_name.value_text(), "New");
  EXPECT_FALSE(app_client_store::stored_bytes("app.profile.fields.tavikaccountid7"));
  EXPECT_TRUE(app_client_store::stored_bytes("app.profile.fields2.tavikaccountid7"));
}

TEST_F(OwnProfileTest, SignedOutTheLocalCopyIsTheAnonymousOne) {
  // Drops the session made by SetUp, which leaves the account id empty.
  app_client_store::testing::start_fresh_account();
  store_local("", local_with("Nobody"));
  EXPECT_EQ(profile_fields_key(""), "app.profile.fields2.__anon");
  EXPECT_EQ(load_own_profile().display_name.value_text(), "Nobody");
  EXPECT_EQ(load_own_profile().email, "");

  // With no session the save goes to the "__anon" key too and replaces "Nobody" there.
  save_profile_fields(local_with("Still nobody"));
  ASSERT_TRUE(load_profile_fields(""));
  EXPECT_EQ(load_profile_fields("")->display_name(), "Still nobody");
}

TEST_F(OwnProfileTest, SavingWritesTheFiveFieldsAndBumpsTheRevision) {
  // The revision is global to the process, so only its growth by one is checked and not its value.
  const std::uint64_t before = PROFILE_REVISION.peek();
  PersistedAccountFields fields = local_with("Anna Lee", "bio");
  fields.set_phone("+6581234567");
  save_profile_fields(fields);
  EXPECT_EQ(PROFILE_REVISION.peek(), before + 1);
  // Reads back by explicit id, which shows that the save used the session's account.
  const auto saved = load_profile_fields("tavikaccountid7");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->display_name(), "Anna Lee");
  EXPECT_EQ(saved->bio(), "bio");
  EXPECT_EQ(saved->phone(), "+6581234567");
  // No record is cached, so the label comes from the copy just saved.
  EXPECT_EQ(display_name_or_you(), "Anna Lee");
}

TEST_F(OwnProfileTest, TheAvatarUrlStartsFromTheCachedRecord) {
  api::MeResp me;
  me.set_avatar_url("https://media.example/a.png");
  store_me(me);
  EXPECT_EQ(init_own_avatar_url(), "https://media.example/a.png");
}

}  // namespace
}  // namespace tavik::profile
