#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/app/device_time/time_texts.h"
#include "src/ui/app/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/app/self_notes_sync/self_notes.h"
#include "src/ui/chat_list/chat_list_rows/system_note_preview.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/proto/seen_map.pb.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/read_state_report.h"

namespace tavik::chat_list {
namespace {

const std::string kDm = "app-dm:tavikaccountid1-tavikaccountid2";

std::int64_t now_s() { return models::now_unix_ms() / 1000; }

wire::ChatMessage msg(std::string text, std::int64_t sent_at, bool outgoing = false,
                      std::optional<std::int64_t> server_id = std::nullopt) {
  wire::ChatMessage m;
  m.set_text(std::move(text));
  m.set_sent_at_ts(sent_at);
  m.set_is_outgoing(outgoing);
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

class ChatListRows : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    models::AccountSession session;
    session.set_tavikaccountid("tavikaccountid1");
    app_client_store::set_value(session);
  }
  void TearDown() override {
    api::install_channel_visibility_services({});
    app_client_store::testing::start_fresh_account();
  }
  static void group(const std::string& id, const std::string& name, const std::string& bio,
                    std::vector<std::string> channels, std::int64_t created_at = 0) {
    auto rows = groups_api::USER_GROUPS.peek();
    wire::UserGroupRecord g;
    g.set_id(id);
    g.set_name(name);
    g.set_bio(bio);
    g.set_created_at(created_at);
    rows.push_back(g);
    groups_api::USER_GROUPS.set(rows);
    auto cache = GROUP_CHANNELS_CACHE.peek();
    auto& list = (*cache.mutable_entries())[id];
    for (auto& c : channels) list.add_entries()->set_channel_uuid(c);
    GROUP_CHANNELS_CACHE.set(cache);
  }
};

TEST_F(ChatListRows, GroupRowsCoverTheirVisibleChannelsOnly) {
  group("g1", "Garden", "", {"seen", "hidden", "new"});
  api::install_channel_visibility_services(
      {.split_channel_chat_id = {},
       .can_view_channel = [](std::string_view, std::string_view chat) { return chat != "hidden"; }});
  store::I64Value opened;
  opened.set_value((now_s() - 100) * 1000);
  app_client_store::set_value(local_store::last_opened_key("new"), opened);
  chat_local::save_chat_messages_local("new", {msg("undated", 0), msg("before", now_s() - 200),
                                               msg("after", now_s() - 50), msg("mine", now_s() - 40, true)});
  chat_local::save_chat_messages_local("hidden", {msg("secret newest", now_s() - 1)});
  chat_local::save_chat_messages_local("seen", {msg("read one", now_s() - 300, false, 9)});
  chat_local::SeenMap seen;
  (*seen.mutable_seen())[9] = now_s();
  app_client_store::set_value(local_store::seen_key("seen"), seen);

  const auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 2u);  // the group and the notes
  EXPECT_EQ(rows[0].id, "g1");
  EXPECT_TRUE(rows[0].is_group);
  EXPECT_EQ(rows[0].preview, "mine") << "the newest shown message of a visible channel";
  EXPECT_EQ(rows[0].unread, 1u) << "only the incoming message after the last opening";
  EXPECT_EQ(rows[0].time_label, device_time::format_time_ago(now_s() - 40));
}

TEST_F(ChatListRows, AGroupWithoutMessagesShowsItsBioOrTheGreeting) {
  group("g1", "First", "Our bio", {}, now_s() - 10);
  group("g2", "Second", "", {}, now_s() - 20);
  const auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "g2") << "the last group comes first";
  EXPECT_EQ(rows[0].preview, "Group created \u2014 say hi.");
  EXPECT_EQ(rows[0].order, 0u);
  EXPECT_EQ(rows[1].preview, "Our bio");
  EXPECT_EQ(rows[1].last_activity, now_s() - 10);
}

TEST_F(ChatListRows, DirectRowsComeFromCachesGenesisAndReceivedRecords) {
  store::CachedContact dee;
  dee.set_tavikaccountid("tavikaccountid2");
  dee.set_display_name("Dee");
  api::store_cached_contact(dee);
  chat_local::save_chat_messages_local(kDm, {msg("hello", now_s() - 30, false, 5)});
  // Only an audit line: no row.
  const std::string quiet = "app-dm:tavikaccountid1-tavikaccountid3";
  chat_local::save_chat_messages_local(quiet, {msg("[chat-audit] found by phone", now_s() - 20)});
  // Known only from a received record.
  const std::string received = "app-dm:tavikaccountid1-tavikaccountid4";
  wire::InboundDmMessage r;
  r.set_chat_id(received);
  r.set_body("knock knock");
  r.set_msg_id(77);
  r.set_sender_username("kay");
  r.set_discovery_method("nearby");
  r.set_received_ts(now_s() - 10);
  inbound_dm_records::INBOUND_DM_MESSAGES.set({r});

  auto rows = build_chat_list_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, received) << "newest activity first";
  EXPECT_EQ(rows[0].title, "kay");
  EXPECT_EQ(rows[0].handle_label, "kay");
  EXPECT_EQ(rows[0].discovery_method, "nearby");
  EXPECT_EQ(rows[0].unread, 1u);
  EXPECT_EQ(rows[0].order, 1000u);
  EXPECT_EQ(rows[1].id, kDm);
  EXPECT_EQ(rows[1].title, "Dee");
  EXPECT_EQ(rows[1].alt_account_key, "tavikaccountid2");
  EXPECT_EQ(rows[1].discovery_method, std::nullopt);
  EXPECT_EQ(rows[2].id, "self");

  // A genesis record names the peer, unless the chat began by phone.
  api::DmGenesisRecord g;
  g.set_method("username");
  g.set_peer_display("  Dee Dee  ");
  g.set_peer_username("dee");
  api::put_dm_genesis(kDm, g);
  rows = build_chat_list_rows();
  EXPECT_EQ(rows[1].title, "Dee Dee");
  EXPECT_EQ(rows[1].handle_label, "dee");
  EXPECT_EQ(rows[1].discovery_method, "username");
  g.set_method("phone");
  api::put_dm_genesis(kDm, g);
  EXPECT_EQ(api::dm_peer_display_name(kDm, "fallback"), "fallback");
  EXPECT_EQ(build_chat_list_rows()[1].title, "dee");
}

TEST_F(ChatListRows, TheNotesRowAndTheLookup) {
  auto self = self_notes_chat_entry();
  ASSERT_EQ(self.size(), 1u);
  EXPECT_EQ(self[0].id, "self");
  EXPECT_EQ(self[0].title, "Self (Only You)");
  EXPECT_EQ(self[0].preview, "Tap here to write notes to yourself");
  EXPECT_EQ(self[0].time_label, "");
  EXPECT_TRUE(self[0].pinned_by_default);

  store::SelfNoteRecordsList notes;
  notes.add_entries()->set_created_at(now_s() - 120);
  self_notes::SELF_NOTES.set(notes);
  EXPECT_EQ(self_notes_chat_entry()[0].time_label, "2 mins ago");
  EXPECT_EQ(self_notes_chat_entry()[0].last_activity, 0);

  chat_local::save_chat_messages_local(kDm, {msg("hello", now_s() - 30)});
  EXPECT_EQ(find_chat_list_entry("self")->title, "Self (Only You)");
  EXPECT_EQ(find_chat_list_entry(kDm)->preview, "hello");
  EXPECT_EQ(find_chat_list_entry("app-dm:nobody"), std::nullopt);
}

TEST(SystemNotePreview, AnEventIsASystemLineAtItsTime) {
  store::HomeEventRecord event;
  event.set_id(4);
  event.set_text("Something happened");
  event.set_created_at(1'700'000'000);
  const wire::ChatMessage m = system_note_preview(event);
  EXPECT_EQ(m.text(), "Something happened");
  EXPECT_EQ(m.sent_at_ts(), 1'700'000'000);
  EXPECT_EQ(m.id(), 4u);
  EXPECT_EQ(m.sender_id(), "system_message");
  EXPECT_FALSE(m.is_outgoing());
}

}  // namespace
}  // namespace tavik::chat_list
