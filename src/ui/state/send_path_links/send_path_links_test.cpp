#include "src/ui/state/send_path_links/send_path_links.h"

#include <fmt/format.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/dm_genesis/dm_start_methods.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/document.h"

namespace tavik::app {
namespace {

using nlohmann::json;
using ui_flags::AppealStatus;
using ui_flags::GROUP_LOCK_NOTICE;
using ui_flags::GroupLockNotice;

// GLib allocates the result, so it is copied by its length, which keeps zero bytes inside a
// protobuf body, and then freed with g_free.
std::string unbase64(const std::string& text) {
  gsize size = 0;
  guchar* decoded = g_base64_decode(text.c_str(), &size);
  std::string bytes(reinterpret_cast<const char*>(decoded), size);
  g_free(decoded);
  return bytes;
}

class SendPathLinks : public api::SendPathTest {
 protected:
  // The base fixture goes first; the services installed afterwards carry the links under test,
  // with the other slots left at their defaults.
  void SetUp() override {
    SendPathTest::SetUp();
    api::SendPathServices services;
    link_send_path_neighbours(services);
    api::install_send_path_services(std::move(services));
  }

  // Pads n to 32 hex digits, so sends with different n stay distinct: 1 becomes 31 zeros and a 1.
  static api::SendChatResult send(const std::string& body, int n) {
    return run(api::send_chat_kind(kChannel, body, std::nullopt, std::nullopt, fmt::format("{:032x}", n)));
  }

  static nlohmann::json patches(const std::string& group) {
    return stand_in().requests("chat_api", "/v1/groups/" + group);
  }

  // The account refresh after an avatar change may touch the page.
  veltra::testing::FakeDocument page_;
  // Built from page_, so it must be declared after it: members are destroyed in reverse order, and
  // the installation has to go first.
  veltra::DocumentInstallation installed_{page_};
};

// The lock service is given a channel id and a text, so the group id, name and link in the notice
// have to come from the three maps filled here.
TEST_F(SendPathLinks, ALockedGroupRefusalMarksTheChannelUntilASendGoesThrough) {
  wire::UserGroupRecord row;
  row.set_id("g1");
  row.set_name("Cats");
  groups_api::USER_GROUPS.set({row});
  groups_api::SERVER_GROUP_URL_SLUGS.set({{"g1", "cats12345x"}});
  chat_list::GroupChannelsCacheMap cache;
  (*cache.mutable_entries())["g1"].add_entries()->set_channel_uuid(kChannel);
  chat_list::GROUP_CHANNELS_CACHE.set(cache);

  // Set to answer once: the first post gets the 403 and the second one is handled normally.
  stand_in().add_fault({{"path", "/v1/messages"},
                        {"method", "POST"},
                        {"status", 403},
                        {"body", R"({"error":"group_locked","message":"Locked by moderators."})"},
                        {"count", 1}});
  const api::SendChatResult refused = send("hello", 1);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            api::SendChatError::with_text(api::SendChatError::Kind::GroupLocked, "Locked by moderators."));
  EXPECT_EQ(dm_genesis::channel_lock_copy(kChannel), "Locked by moderators.");
  EXPECT_EQ(GROUP_LOCK_NOTICE.peek(),
            (GroupLockNotice{AppealStatus::not_appealed(), "g1", "Cats", "cats12345x"}));

  ASSERT_TRUE(send("hello again", 2));
  EXPECT_FALSE(dm_genesis::channel_lock(kChannel));
  EXPECT_FALSE(GROUP_LOCK_NOTICE.peek());
}

TEST_F(SendPathLinks, AnUploadedAvatarBecomesTheAccountsAvatar) {
  // A zone already set: the fetched record starts no time-zone detection, which
  // the page here would never answer.
  stand_in().put_state("me/" + token_, {{"username", "seven"}, {"timezone_set_at", 1767225600}});
  EXPECT_TRUE(run(apply_uploaded_photo("avatar-self", "https://media.example/me.jpg")));
  const json posts = stand_in().requests("chat_api", "/v1/me/account");
  ASSERT_EQ(posts.size(), 1u);
  api::AccountUpdate update;
  ASSERT_TRUE(update.ParseFromString(unbase64(posts[0].at("body_base64"))));
  EXPECT_EQ(update.avatar_url(), "https://media.example/me.jpg");
  EXPECT_FALSE(update.has_display_name()) << "only the avatar changes";
  EXPECT_EQ(profile::OWN_AVATAR_URL.peek(), "https://media.example/me.jpg");
  // The refetch may still be under way when the call returns, so it is waited for.
  EXPECT_TRUE(veltra::testing::run_until([] { return !stand_in().requests("chat_api", "/v1/me").empty(); }))
      << "the account record is fetched again";
}

TEST_F(SendPathLinks, AnUploadedGroupPhotoIsStoredOnceTheServerTookIt) {
  stand_in().put_state(
      "groups/g-photo",
      {{"group_id", "g-photo"}, {"name", "Cats"}, {"searchable", false}, {"group_link_enabled", false}});
  EXPECT_TRUE(run(apply_uploaded_photo("group-photo:g-photo", "https://media.example/g.jpg")));
  ASSERT_EQ(patches("g-photo").size(), 1u);
  // The body is compared whole, so a name or a setting sent along with the photo would fail here.
  EXPECT_EQ(json::parse(patches("g-photo")[0].at("body_text").get<std::string>()),
            json({{"photo_url", "https://media.example/g.jpg"}}));
  veltra::reset_all_global_signals();  // read back from the store
  EXPECT_EQ(groups_api::GROUP_PHOTOS.peek(),
            (groups_api::GroupTextMap{{"g-photo", "https://media.example/g.jpg"}}));

  EXPECT_FALSE(run(apply_uploaded_photo("group-photo:g-unknown", "https://media.example/x.jpg")));
  EXPECT_FALSE(groups_api::GROUP_PHOTOS.peek().contains("g-unknown")) << "a refused photo is not stored";

  // Forgets the requests made so far, so the final check speaks for the two targets below alone:
  // one of no known form and one with an empty group id. Both are turned down before a request is
  // made.
  stand_in().reset();
  EXPECT_FALSE(run(apply_uploaded_photo("new-group-form", "https://media.example/x.jpg")));
  EXPECT_FALSE(run(apply_uploaded_photo("group-photo:", "https://media.example/x.jpg")));
  EXPECT_TRUE(stand_in().requests().empty());
}

// Each own fact has its source: the e-mail comes from the session, the username and phone from the
// cached account record, the group name from USER_GROUPS.
TEST_F(SendPathLinks, ASendInADirectMessageIsAuditedFromTheChatsRecords) {
  models::AccountSession session = *app_client_store::get_value<models::AccountSession>();
  session.set_email("seven@example.test");
  app_client_store::set_value(session);
  api::MeResp me;
  me.set_username("seven");
  me.set_phone("+15550007");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  wire::UserGroupRecord climbers;
  climbers.set_id("g1");
  climbers.set_name("Climbers");
  groups_api::USER_GROUPS.set({climbers});

  // Each case has its own chat, so records left by one cannot serve another. The first two were
  // begun by this account, through e-mail and phone. In the third i_initiated is unset, which
  // reads as false, so the peer is the finder, and "group:g1" becomes Climbers. The fourth lacks a
  // start method and the fifth a genesis record, so no audit line is due.
  struct Case {
    std::string chat;
    std::optional<std::string> start_method;
    std::optional<std::string> genesis;  // text form of the DM genesis record
    std::optional<std::string> line;
  } cases[] = {
      {"app-dm:tavikaccountid3-tavikaccountid7", "email",
       R"(i_initiated: true peer_email: "three@example.test")",
       "[chat-audit] seven@example.test found three@example.test by email"},
      {"app-dm:tavikaccountid4-tavikaccountid7", "phone", R"(i_initiated: true peer_phone: "+15550004")",
       "[chat-audit] +15550007 found +15550004 by phone number"},
      {"app-dm:tavikaccountid5-tavikaccountid7", "group:g1", R"(peer_username: "five")",
       "[chat-audit] @five found @seven by Climbers group"},
      {"app-dm:tavikaccountid6-tavikaccountid7", std::nullopt, R"(peer_username: "six")", std::nullopt},
      {"app-dm:tavikaccountid7-tavikaccountid8", "username", std::nullopt, std::nullopt},
  };
  int n = 100;
  for (const Case& c : cases) {
    if (c.start_method) dm_genesis::remember_dm_start_method(c.chat, *c.start_method);
    if (c.genesis) {
      api::DmGenesisRecord record;
      ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(*c.genesis, &record)) << c.chat;
      api::put_dm_genesis(c.chat, record);
    }
    const std::size_t before = accepted().size();
    ASSERT_TRUE(
        run(api::send_chat_kind(c.chat, "hi", std::nullopt, std::nullopt, fmt::format("{:032x}", ++n))));
    if (c.line)
      ASSERT_TRUE(veltra::testing::run_until([&] { return accepted().size() == before + 2; })) << c.chat;
    // Gives an audit line that should not exist time to arrive; without this the last two cases
    // could pass too early.
    veltra::testing::run_until_idle();
    const json sent = accepted();
    ASSERT_EQ(sent.size(), before + (c.line ? 2 : 1)) << c.chat;
    if (c.line) {
      EXPECT_EQ(sent.back().at("body"), *c.line);
      EXPECT_EQ(sent.back().at("channel_id"), c.chat);
    }
  }
  EXPECT_EQ(api::outbox_len(), 0u);
}

}  // namespace
}  // namespace tavik::app
