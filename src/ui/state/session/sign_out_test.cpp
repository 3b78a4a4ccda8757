/*
 * Checks what a sign-out removes, what it keeps and in which order it works, with the realtime
 * channel's close hook replaced. Keys are looked up in the store itself, and signals are read
 * afterwards to show that they follow it. The close hook doubles as a probe into the middle of
 * sign_out. The archive test goes on through several sign-ins, where store_session gives an
 * account its held chats back.
 */
#include "src/ui/state/session/sign_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/models/session_epoch.h"
#include "src/ui/archives/archive_hold.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/global_signal.h"
#include "wire/outbound_frames.h"

namespace tavik::session {
namespace {

using local_store::testing::sign_in_as;

class SignOut : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    wire::install_realtime_channel_hooks({.open = {}, .close = [this] { ++closes_; }, .wake_flusher = {}});
  }
  void TearDown() override {
    // The hook captures this fixture, so it is taken out before the fixture goes.
    wire::install_realtime_channel_hooks({});
    app_client_store::testing::start_fresh_account();
  }

  static void sign_in(const std::string& account_id) {
    sign_in_as(account_id, "token");
    api::MeResp me;
    me.set_tavikaccountid(account_id);
    app_client_store::set_value(local_store::kMeCacheKey, me);
  }
  // A prefix search also returns longer keys, so the exact key is looked for among the hits:
  // "app.chat.me" would otherwise be found through a key like "app.chat.menu".
  static bool stored(std::string_view key) {
    const auto keys = app_client_store::keys_with_prefix(key);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }

  int closes_ = 0;
};

TEST_F(SignOut, RemovesTheAccountsDataAndKeepsTheDevicesAndTheSignInFlows) {
  sign_in("tavikaccountid5");
  // The keys cover each rule of the clean-up: those under "app." go with the wipe, apart from the
  // device's own; "app_pending_signup" lacks that prefix and needs its own removal; the export and
  // ads keys go although they lack it too; "other.key" falls under no rule and stays.
  const char* text_keys[] = {
      "app_pending_signup",
      "app.profile.fields2.tavikaccountid5",
      "app.chat.outbox",
      "app.le.session_active",
      "app.home.show_self_notes",
      "app.chat.device_id",
      "app.chat.device_tz_offset_minutes",
      "app.chat.device_tz_detected",
      "app_last_account_tavikaccountid",
      "app_oauth_client_state",
      "app_magic_attempt_id",
      "chat.export.job.c1",
      "app_chat_ads_enabled_override",
      "other.key",
  };
  for (const char* key : text_keys) local_store::put_string_value(key, "x");
  ui_flags::DM_RESOLVE_NOTICE.set("a notice of the old account");
  const auto epoch = models::peek_session_epoch();

  sign_out();

  for (const char* key :
       {"tavikaccountid_session", "app_pending_signup", "app.chat.me", "app.profile.fields2.tavikaccountid5",
        "app.chat.outbox", "app.le.session_active", "app.home.show_self_notes", "chat.export.job.c1",
        "app_chat_ads_enabled_override"}) {
    EXPECT_FALSE(stored(key)) << key;
  }
  for (const char* key :
       {"app.chat.device_id", "app.chat.device_tz_offset_minutes", "app.chat.device_tz_detected",
        "app_last_account_tavikaccountid", "app_oauth_client_state", "app_magic_attempt_id", "other.key"}) {
    EXPECT_TRUE(stored(key)) << key;
  }
  EXPECT_EQ(local_store::get_string_value("app_auth_status"), "Signed out.");
  const auto stamp = local_store::get_string_value(local_store::kSignedOutAtKey);
  ASSERT_TRUE(stamp);
  EXPECT_FALSE(stamp->empty());
  EXPECT_GT(models::peek_session_epoch(), epoch);
  EXPECT_FALSE(ui_flags::DM_RESOLVE_NOTICE.peek()) << "every global re-read";
  EXPECT_EQ(closes_, 1);
}

TEST_F(SignOut, ASessionWrittenBackLateStillReadsSignedOutAfterARestart) {
  sign_in("tavikaccountid5");
  sign_out();
  EXPECT_FALSE(identity::session_or_me_account_id());

  // A task that was in flight writes a session and the account record again.
  sign_in("tavikaccountid5");
  veltra::reset_all_global_signals();  // what a restart re-reads
  // The session is in the store again, yet it must not be loaded, because the sign-out stamp is
  // still there.
  EXPECT_FALSE(identity::load_account_session());
  EXPECT_FALSE(identity::signed_in_account_id());
  EXPECT_FALSE(identity::session_or_me_account_id()) << "the stamp holds until the next sign-in";
}

std::optional<std::string> load_notice() { return local_store::get_string_value("app.chat.notice"); }
// Loads through load_notice, and again after a reset, so it shows whether a sign-out also reaches
// a global that belongs to this test alone.
veltra::GlobalSignal<std::optional<std::string>> STORED_NOTICE{load_notice};

TEST_F(SignOut, TheSessionEndsBeforeTheWipeAndSignalsReReadTheWipedStore) {
  sign_in("tavikaccountid5");
  local_store::put_string_value("app.chat.notice", "of the old account");
  veltra::reset_all_global_signals();  // read as a start reads it, also when a repeat read it before
  EXPECT_EQ(STORED_NOTICE.peek(), "of the old account");
  const auto epoch = models::peek_session_epoch();
  // Expectations inside a hook prove nothing if the hook is not called, so this flag records that
  // it was. The hook below takes the place of the fixture's, and closes_ is not counted here.
  bool checked = false;
  // The channel closes last: by then every earlier step has run.
  wire::install_realtime_channel_hooks(
      {.open = {},
       .close =
           [&] {
             checked = true;
             EXPECT_FALSE(app_client_store::get_value<models::AccountSession>());
             EXPECT_TRUE(local_store::get_string_value(local_store::kSignedOutAtKey));
             EXPECT_EQ(models::peek_session_epoch(), epoch + 1) << "raised once, before the wipe";
             EXPECT_FALSE(stored("app.chat.me"));
             EXPECT_FALSE(STORED_NOTICE.peek()) << "the globals were re-read from the wiped store";
           },
       .wake_flusher = {}});
  sign_out();
  EXPECT_TRUE(checked);
  EXPECT_FALSE(STORED_NOTICE.peek());
  EXPECT_EQ(models::peek_session_epoch(), epoch + 1);
}

// Imported chats only on this device: a sign-out the user did not confirm
// sets them aside for the account, which finds them listed again, messages
// and all, when it signs in here next; another account never sees them; the
// confirmed Log Out removes them.
TEST_F(SignOut, DeviceOnlyArchivesWaitForTheirAccountUnlessTheLogOutWasConfirmed) {
  archives::testing::TemporaryBodyFolder bodies;
  const auto chat = [](std::string id, bool synced) {
    archives::ArchiveChat c;
    c.id = std::move(id);
    c.title = c.id;
    c.cloud_synced = synced;
    archives::ArchiveMessage m;
    m.id = 1;
    m.body = "body of " + c.id;
    c.messages.push_back(m);
    return c;
  };
  // One chat not yet in the cloud, one already there and one refused for its size. The refusal
  // mark belongs to the list entry, not the chat, so the entry is loaded, marked and saved again.
  const auto import_three = [&] {
    archives::save_archive_chats(archives::ArchiveSource::WhatsApp,
                                 {chat("pending", false), chat("fetched", true)});
    archives::save_archive_chats(archives::ArchiveSource::Telegram, {chat("too-large", false)});
    auto refused = archives::load_archive_entries(archives::ArchiveSource::Telegram);
    refused.at(0).too_large_for_cloud = true;
    archives::save_archive_entries(archives::ArchiveSource::Telegram, refused);
  };
  // Entries and chats are matched by position, and at() throws if there are fewer entries than
  // chats. One line shows id, mark and first body, as in "too-large too large: body of too-large".
  const auto listed = [] {
    std::vector<std::string> out;
    for (auto source : archives::kArchiveSources) {
      const auto entries = archives::load_archive_entries(source);
      const auto chats = archives::load_archive_chats(source);
      for (std::size_t i = 0; i < chats.size(); ++i) {
        out.push_back(chats[i].id + (entries.at(i).too_large_for_cloud ? " too large" : "") + ": " +
                      (chats[i].messages.empty() ? "" : chats[i].messages[0].body));
      }
    }
    return out;
  };
  // Goes through store_session, unlike sign_in above, because that is where held chats are brought
  // back.
  const auto sign_in_again = [](const char* id) {
    models::AccountSession session;
    session.set_tavikaccountid(id);
    session.set_access_token("token");
    store_session(session, "Signed in.");
  };
  // "fetched" is absent: it is marked as synced to the cloud, so a sign-out does not hold it.
  const std::vector<std::string> kept{"pending: body of pending", "too-large too large: body of too-large"};

  sign_in("tavikaccountid5");
  import_three();
  sign_out();
  EXPECT_TRUE(listed().empty());
  // Held bodies lie in a folder of their own, so none may be left in this one.
  EXPECT_EQ(bodies.files(), 0u);
  sign_in_again("tavikaccountid6");
  EXPECT_TRUE(listed().empty()) << "another account";
  EXPECT_EQ(archives::device_only_archive_count(), 0u) << "another account's Log Out counts none of them";
  // The other account imports, and a sign-in of the first one replaces it.
  archives::save_archive_chats(archives::ArchiveSource::WeChat, {chat("of-six", false)});
  // No sign_out comes first: storing another account's session has to set aside the chat of
  // account 6 and bring back the two of account 5.
  sign_in_again("tavikaccountid5");
  EXPECT_EQ(listed(), kept);
  EXPECT_EQ(bodies.files(), 2u);
  // Once the chats are given back, nothing may stay in the hold, neither keys nor body files.
  EXPECT_TRUE(app_client_store::keys_with_prefix("archives_held.tavikaccountid5").empty());
  EXPECT_FALSE(std::filesystem::exists(archives::held_body_folder("tavikaccountid5")));
  sign_in_again("tavikaccountid6");
  EXPECT_EQ(listed(), std::vector<std::string>{"of-six: body of of-six"});

  // An account switch held the first account's again.
  sign_in_again("tavikaccountid5");
  EXPECT_EQ(listed(), kept);
  // Nothing is held this time, so the next sign-in of the same account finds an empty list.
  sign_out(DeviceOnlyArchives::Remove);
  sign_in_again("tavikaccountid5");
  EXPECT_TRUE(listed().empty());
}

}  // namespace
}  // namespace tavik::session
